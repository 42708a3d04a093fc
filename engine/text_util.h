// Character-level helpers: words are UTF-8; a character is one code point (a stray byte
// that is not valid UTF-8 counts as one character of its own).
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

namespace pt {

std::vector<std::string> SplitChars(const std::string& s);
// Well-formed UTF-8: no stray bytes, overlong forms, surrogates or code points past U+10FFFF.
bool IsValidUtf8(const std::string& s);
// The code points of s; where it is not well-formed, one U+FFFD per byte that starts no
// well-formed sequence, reading on at the next byte.
std::vector<char32_t> CodePoints(const std::string& s);
size_t CharCount(const std::string& s);
std::string ToUpper(const std::string& s);  // a-z only; everything else unchanged
std::string ToLower(const std::string& s);  // A-Z only
std::vector<std::string> Split(const std::string& s, char sep);
// The standard CRC-32 (as zlib and PNG compute it) of the bytes.
std::uint32_t Crc32(const std::string& bytes);

// A whole number in decimal filling all of `s` ("12", "-3"), within T's range; never an
// empty string, a plus sign, blanks or anything after the digits. `out` is untouched
// when it is not one.
template <class T>
bool ParseWhole(const std::string& s, T& out) {
    T v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return false;
    out = v;
    return true;
}

// Numbers as text without printf, which the browser's program would otherwise carry.
// `v` in decimal with at least `width` digits, zeros in front ("%0*lld").
std::string PaddedNumber(long long v, int width);
// A byte as "0x" and two lower-case hex digits.
std::string HexByte(unsigned char c);
// `v` rounded to `places` decimals (0 to 6), as "%.*f" prints it (exact ties to even), but
// a value past 9e18 / 10^places is clamped there.
std::string FixedNumber(double v, int places);

}  // namespace pt
