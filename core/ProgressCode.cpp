/*
 * Turns a list of progress values into a short text code and back. Encoding writes the count and
 * the values as variable-length numbers, adds a CRC-32, and spells the bytes in base 32 behind
 * "PT" and the version. DecodeProgress undoes these steps in reverse and stops at the first check
 * that fails. A code carries no key names: ProgressCodeKeys sets the order and the ranges, so both
 * devices must build the same list. ProgressValuesOf gathers values in that order, and
 * ProgressChanges words the differences between two such lists.
 */
#include "core/ProgressCode.h"

#include "engine/text_util.h"

#include <array>
#include <limits>

#include "core/Progress.h"

namespace pt {

namespace {

constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();
// A character's position is its digit value, so the order is part of the format. I, L and O are
// left out because they look like 1 and 0; DigitValue reads them as those digits.
constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr size_t kGroup = 4;  // characters between dashes

// The last two texts end in a colon because RefusedCode adds the detail and a full stop after
// them.
const char* Message(CodeProblem p) {
    switch (p) {
        case CodeProblem::None: return "";
        case CodeProblem::Empty: return "THERE IS NO CODE TO READ. COPY YOUR PROGRESS ON THE OTHER DEVICE FIRST.";
        case CodeProblem::Foreign: return "THIS IS NOT A PAIRTRACE PROGRESS CODE.";
        case CodeProblem::Newer:
            return "THIS CODE COMES FROM A NEWER VERSION OF THE GAME. UPDATE THE GAME HERE, THEN PASTE IT AGAIN.";
        case CodeProblem::Older:
            return "THIS CODE COMES FROM AN OLDER VERSION OF THE GAME. UPDATE THE GAME ON THE OTHER DEVICE AND COPY "
                   "ITS PROGRESS AGAIN.";
        case CodeProblem::Damaged: return "THIS CODE IS DAMAGED OR CUT SHORT. COPY IT AGAIN AND PASTE ALL OF IT.";
        case CodeProblem::OtherGame: return "THIS CODE WAS MADE FOR ANOTHER SET OF GAMES AND CANNOT BE USED HERE.";
        case CodeProblem::OutOfRange: return "THIS CODE HOLDS A VALUE THIS GAME CANNOT TAKE:";
        case CodeProblem::Impossible: return "THIS CODE HOLDS PROGRESS NO GAME MAKES:";
    }
    return "";
}

}  // namespace

ProgressDecoded RefusedCode(CodeProblem p, const std::string& detail) {
    ProgressDecoded d;
    d.problem = p;
    d.message = Message(p);
    if (!detail.empty()) d.message += " " + detail + ".";
    return d;
}

namespace {

ProgressDecoded Refused(CodeProblem p, const std::string& detail = "") { return RefusedCode(p, detail); }

// Also words values that failed the range check, so it must take any number. A level is stored
// from 0 and shown from 1, added in 64 bits so that the largest value does not overflow; a flag of
// 7 is shown as 7.
std::string Shown(const ProgressKey& k, std::int32_t v) {
    switch (k.shown) {
        case ProgressKey::Shown::Level: return std::to_string(static_cast<long long>(v) + 1);
        case ProgressKey::Shown::Flag:
            if (v == 0 || v == 1) return v ? "YES" : "NO";
            break;
        case ProgressKey::Shown::Number: break;
    }
    return std::to_string(v);
}

// Seven bits go in each byte, lowest first, and the top bit says that more follow: 300 becomes the
// bytes AC 02.
void PutVarint(std::string& out, std::uint32_t v) {
    while (v >= 0x80) {
        out += static_cast<char>((v & 0x7F) | 0x80);
        v >>= 7;
    }
    out += static_cast<char>(v);
}

// False when the bytes run out, the number does not fit 32 bits, or it is written longer
// than it needs (a last byte of 0 after others): each value has one spelling, as written.
bool GetVarint(const std::string& in, size_t& pos, std::uint32_t& v) {
    v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        if (pos >= in.size()) return false;
        const auto b = static_cast<unsigned char>(in[pos++]);
        // The fifth byte has room for only the top four of the 32 bits. The mask also catches its
        // "more follow" bit, so a sixth byte is never read.
        if (shift == 28 && (b & 0xF0)) return false;
        v |= static_cast<std::uint32_t>(b & 0x7F) << shift;
        // A single 0 byte is the value 0, but 80 00 is refused as a longer spelling of it.
        if (!(b & 0x80)) return shift == 0 || b != 0;
    }
    return false;
}

// Puts the sign in the lowest bit so that small negative numbers stay short too: 0, -1, 1, -2
// become 0, 1, 2, 3. The shift is done unsigned, where losing the top bit is well defined.
std::uint32_t ZigZag(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return (u << 1) ^ (v < 0 ? 0xFFFFFFFFu : 0u);
}

// For an odd u the subtraction gives all ones, which flips every bit: 3 becomes 1, then -2.
std::int32_t UnZigZag(std::uint32_t u) { return static_cast<std::int32_t>((u >> 1) ^ (0u - (u & 1))); }

// Expects upper case, which DecodeProgress has already made; -1 means the character is no digit.
int DigitValue(char c) {
    if (c == 'O') return 0;
    if (c == 'I' || c == 'L') return 1;
    for (int i = 0; i < 32; ++i)
        if (kAlphabet[i] == c) return i;
    return -1;
}

// With the version under the checksum, a code whose version number alone was changed does not
// pass.
std::string ChecksumInput(int version, const std::string& bytes) { return "PT" + std::to_string(version) + bytes; }

// Base-32 text back to bytes: false for a foreign character, a length no byte count
// gives, or padding bits that are not zero.
bool Base32Bytes(const std::string& digits, std::string& bytes) {
    const size_t n = digits.size();
    const size_t count = n * 5 / 8;
    // Works back from whole bytes to the digits they need. Three digits hold one whole byte, which
    // takes only two, so that length is refused; eight digits hold exactly five bytes.
    if ((count * 8 + 4) / 5 != n) return false;
    std::uint32_t acc = 0;
    int bits = 0;
    bytes.clear();
    for (char c : digits) {
        const int d = DigitValue(c);
        if (d < 0) return false;
        acc = (acc << 5) | static_cast<std::uint32_t>(d);
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    // The bits left over must be the zeros the encoder padded with, or several texts would stand
    // for the same bytes.
    return (acc & ((1u << bits) - 1)) == 0;
}

}  // namespace

// The order here is the order of values in a code. Adding a key makes older codes fail on their
// count, but swapping two keys would go unnoticed unless the version changes.
std::vector<ProgressKey> ProgressCodeKeys(const GameTypeTable& types) {
    using S = ProgressKey::Shown;
    std::vector<ProgressKey> keys;
    keys.push_back({Progress::KEY_TOTAL_COIN, "COINS", S::Number, 0, kMaxInt});
    for (size_t i = 0; i < types.size(); ++i) {
        const std::string n = "_" + std::to_string(i);
        // Levels count from 0, so 50 levels allow 0 to 49. A type with no levels allows just 0,
        // not an upper bound of -1.
        const std::int32_t last = types[i].levelCount > 0 ? types[i].levelCount - 1 : 0;
        keys.push_back({Progress::KEY_CURRENT_LEVEL + n, types[i].name + " LEVEL", S::Level, 0, last});
        keys.push_back({Progress::KEY_DONE_ALL + n, types[i].name + " ALL DONE", S::Flag, 0, 1});
        // Statistics kept per game type go here, one line each.
    }
    keys.push_back({Progress::KEY_COUNT_DONE, "LEVELS SOLVED", S::Number, 0, kMaxInt});
    // Statistics and daily-streak keys go here, one line each (and kProgressCodeVersion + 1).
    return keys;
}

std::string ProgressCodeFromBytes(int version, const std::string& bytes) {
    std::string all = bytes;
    const std::uint32_t crc = Crc32(ChecksumInput(version, bytes));
    // The checksum goes highest byte first, the order in which DecodeProgress puts it together.
    for (int shift = 24; shift >= 0; shift -= 8) all += static_cast<char>((crc >> shift) & 0xFF);
    std::string digits;
    std::uint32_t acc = 0;
    int bits = 0;
    for (char ch : all) {
        acc = (acc << 8) | static_cast<unsigned char>(ch);
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            digits += kAlphabet[(acc >> bits) & 31];
        }
        acc &= (1u << bits) - 1;
    }
    // Pads the last digit with zeros on the right: 6 bytes are 48 bits, so nine digits leave 3
    // bits, and a tenth carries them with two zeros. The ten are then grouped as 4, 4 and 2.
    if (bits > 0) digits += kAlphabet[(acc << (5 - bits)) & 31];
    std::string code = "PT" + std::to_string(version);
    for (size_t i = 0; i < digits.size(); i += kGroup) code += "-" + digits.substr(i, kGroup);
    return code;
}

// Values must be in the order of ProgressCodeKeys. Ranges are not checked here, so a value outside
// its range is encoded and then refused on reading.
std::string EncodeProgress(const ProgressValues& values) {
    std::string bytes;
    PutVarint(bytes, static_cast<std::uint32_t>(values.size()));
    for (std::int32_t v : values) PutVarint(bytes, ZigZag(v));
    return ProgressCodeFromBytes(kProgressCodeVersion, bytes);
}

ProgressDecoded DecodeProgress(const std::string& text, const std::vector<ProgressKey>& keys) {
    // Blanks and line breaks a copy may add are dropped; case does not matter.
    std::string s;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        s += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (s.empty()) return Refused(CodeProblem::Empty);
    if (s.size() < 3 || s.compare(0, 2, "PT") != 0 || s[2] < '0' || s[2] > '9') return Refused(CodeProblem::Foreign);
    size_t pos = 2;
    long long version = 0;
    // The limit ends the loop before a long run of digits can overflow; whatever it stops at is
    // already past the range check's version or plain damage.
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && version < 1000000)
        version = version * 10 + (s[pos++] - '0');
    if (version > kProgressCodeVersion) return Refused(CodeProblem::Newer);
    if (version < kProgressCodeVersion) return Refused(CodeProblem::Older);
    if (pos >= s.size() || s[pos] != '-') return Refused(CodeProblem::Damaged);
    std::string digits;
    // Dashes are dropped wherever they stand, so lost or moved grouping does no harm.
    for (size_t i = pos; i < s.size(); ++i)
        if (s[i] != '-') digits += s[i];
    std::string bytes;
    // Five bytes is the least possible: one for the count and four for the checksum.
    if (!Base32Bytes(digits, bytes) || bytes.size() < 5) return Refused(CodeProblem::Damaged);
    const std::string payload = bytes.substr(0, bytes.size() - 4);
    std::uint32_t crc = 0;
    for (size_t i = payload.size(); i < bytes.size(); ++i) crc = (crc << 8) | static_cast<unsigned char>(bytes[i]);
    if (crc != Crc32(ChecksumInput(kProgressCodeVersion, payload))) return Refused(CodeProblem::Damaged);

    size_t at = 0;
    std::uint32_t count = 0;
    if (!GetVarint(payload, at, count)) return Refused(CodeProblem::Damaged);
    ProgressValues values;
    // A huge count does not run on: GetVarint fails when the payload ends, and no space is
    // reserved from the count.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t u = 0;
        if (!GetVarint(payload, at, u)) return Refused(CodeProblem::Damaged);
        values.push_back(UnZigZag(u));
    }
    if (at != payload.size()) return Refused(CodeProblem::Damaged);
    // Comes before the range check, which uses one index for both lists.
    if (values.size() != keys.size()) return Refused(CodeProblem::OtherGame);
    for (size_t i = 0; i < keys.size(); ++i)
        if (values[i] < keys[i].min || values[i] > keys[i].max)
            return Refused(CodeProblem::OutOfRange, keys[i].label + " " + Shown(keys[i], values[i]));
    ProgressDecoded d;
    d.values = std::move(values);
    return d;
}

// Both value lists must follow the order of keys; entries past the shortest of the three are
// ignored.
std::vector<std::string> ProgressChanges(const std::vector<ProgressKey>& keys, const ProgressValues& from,
                                         const ProgressValues& to) {
    std::vector<std::string> out;
    for (size_t i = 0; i < keys.size() && i < from.size() && i < to.size(); ++i)
        if (from[i] != to[i])
            out.push_back(keys[i].label + " " + Shown(keys[i], from[i]) + " -> " + Shown(keys[i], to[i]));
    return out;
}

// Gives one value for each key, 0 where the store has none, so the result has the length
// DecodeProgress expects.
ProgressValues ProgressValuesOf(const std::vector<ProgressKey>& keys,
                                const std::map<std::string, std::int32_t>& store) {
    ProgressValues v;
    for (const ProgressKey& k : keys) {
        auto it = store.find(k.key);
        v.push_back(it == store.end() ? 0 : it->second);
    }
    return v;
}

}  // namespace pt
