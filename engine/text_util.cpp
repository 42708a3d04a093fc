/*
 * Reads UTF-8 text as characters or code points, and turns numbers into text by hand. Text
 * scanning rests on two measures: a loose one that checks only the shape of a sequence, used for
 * splitting and counting, and a strict one built on it, used for validating and decoding. Both
 * take an index inside the string. FixedNumber scales to an integer, rounds that, and leaves the
 * digits to PaddedNumber.
 */
#include "engine/text_util.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pt {

namespace {
// Bytes from the character at s[i] to the next. A byte that leads no complete sequence counts as
// 1, so a loop stepping by the result moves on and never runs past the end. Only the shape is
// checked: E0 80 80 is 3 here, though WellFormedLen refuses it.
size_t SeqLen(const std::string& s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t need = 0;
    if (c >= 0xC2 && c <= 0xDF)
        need = 1;
    else if (c >= 0xE0 && c <= 0xEF)
        need = 2;
    else if (c >= 0xF0 && c <= 0xF4)
        need = 3;
    if (need == 0) return 1;
    for (size_t k = 1; k <= need; ++k) {
        // A sequence cut off by the end of the string is taken one byte at a time.
        if (i + k >= s.size()) return 1;
        const unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) return 1;
    }
    return need + 1;
}

// The length of the well-formed sequence at s[i], or 0 for a stray byte, an overlong form,
// a UTF-16 surrogate or a code point past U+10FFFF.
size_t WellFormedLen(const std::string& s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    const size_t n = SeqLen(s, i);
    if (n == 1) return 0;
    const unsigned char d = static_cast<unsigned char>(s[i + 1]);
    // The second byte alone settles these cases: ED A0 80, for example, would decode to the
    // surrogate U+D800.
    if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d > 0x9F) || (c == 0xF0 && d < 0x90) || (c == 0xF4 && d > 0x8F))
        return 0;
    return n;
}
}  // namespace

bool IsValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const size_t n = WellFormedLen(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::vector<char32_t> CodePoints(const std::string& s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const size_t n = WellFormedLen(s, i);
        if (n == 0) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        const unsigned char lead = static_cast<unsigned char>(s[i]);
        // The shift leaves just the lead byte's payload bits: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. E2 82 AC gives 2, then 0x82, then 0x20AC.
        char32_t cp = n == 1 ? lead : lead & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

std::vector<std::string> SplitChars(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        const size_t n = SeqLen(s, i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

size_t CharCount(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += SeqLen(s, i)) ++n;
    return n;
}

std::string ToUpper(const std::string& s) {
    std::string out = s;
    // Bytes of multi-byte characters are all 0x80 or above, so they never match and the UTF-8
    // stays intact.
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string ToLower(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t p = s.find(sep, start);
        // The rest after the last separator is always a piece, even when empty: "a,,b" gives three
        // pieces, "a," two and an empty string one.
        if (p == std::string::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, p - start));
        start = p + 1;
    }
}

std::uint32_t Crc32(const std::string& bytes) {
    // Built on the first call and kept: the remainder of each byte value, worked out bit by bit
    // from the low end.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Starting from all ones makes leading zero bytes count; with the inversion at the end, no
    // bytes at all give 0.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string PaddedNumber(long long v, int width) {
    // Through the unsigned magnitude, so the most negative value has one too.
    const bool negative = v < 0;
    unsigned long long m = negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    std::string digits;
    // Runs at least once, so 0 still gives the digit "0".
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + m % 10));
        m /= 10;
    } while (m != 0);
    // The sign counts towards the width: -5 at width 3 becomes "-05". A longer number is never
    // cut.
    const int pad = width - (negative ? 1 : 0) - static_cast<int>(digits.size());
    if (pad > 0) digits.insert(0, static_cast<size_t>(pad), '0');
    return negative ? "-" + digits : digits;
}

std::string HexByte(unsigned char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    return std::string("0x") + kHex[c >> 4] + kHex[c & 15];
}

std::string FixedNumber(double v, int places) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    places = std::clamp(places, 0, 6);
    long long scale = 1;
    for (int i = 0; i < places; ++i) scale *= 10;
    // Past what a long long holds at this scale, the decimals are noise: the whole part only.
    if (std::fabs(v) * static_cast<double>(scale) >= 9.0e18) {
        // The clamp keeps the cast within long long, whose limit is a little above 9.2e18.
        std::string whole = PaddedNumber(static_cast<long long>(std::clamp(v, -9.0e18, 9.0e18)), 1);
        return places ? whole + "." + std::string(static_cast<size_t>(places), '0') : whole;
    }
    // v * scale rounds once; its exact error (Dekker's product: scale has few bits, so the
    // halves of v times scale are exact) settles a product that lands on a half.
    const double sc = static_cast<double>(scale);
    const double p = v * sc;
    // Splits v into a high half and a small rest, so that err is exactly what rounding took off
    // the product. 2.675 to two places gives p = 267.5, but the stored double lies just below
    // 2.675, so err is negative and the result is 2.67. 0.125 gives 12.5 with err 0, a true tie,
    // and goes to the even 12.
    const double split = v * 134217729.0;  // 2^27 + 1
    const double hi = split - (split - v);
    const double err = (hi * sc - p) + (v - hi) * sc;
    const double below = std::floor(p);
    long long n = std::llround(p);
    if (p - below == 0.5) {
        const auto down = static_cast<long long>(below);
        n = err > 0 ? down + 1 : err < 0 ? down : (down % 2 == 0 ? down : down + 1);  // an exact tie: to even
    }
    // A negative value that rounds to zero keeps its sign, as in "-0.00". The sign is added apart
    // from the whole part, which is 0 for -0.5 and could not carry it.
    const bool negative = n < 0 || (n == 0 && std::signbit(v));
    const unsigned long long m = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    std::string out =
        (negative ? "-" : "") + PaddedNumber(static_cast<long long>(m / static_cast<unsigned long long>(scale)), 1);
    if (places) out += "." + PaddedNumber(static_cast<long long>(m % static_cast<unsigned long long>(scale)), places);
    return out;
}

}  // namespace pt
