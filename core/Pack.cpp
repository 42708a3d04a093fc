/*
 * Reads, writes and checks player-made packs of word pairs. ReadPackText turns typed text into a
 * Pack or a list of problems with their line numbers; PackText writes a Pack back in one fixed
 * form. EncodePack adds a checksum to that form and makes it a link-friendly code, and DecodePack
 * undoes this and then sends the text through ReadPackText again, so a pack from a link meets the
 * same rules as a typed one. A change to PackText's form changes the ids and codes of existing
 * packs.
 */
#include "core/Pack.h"

#include <algorithm>
#include <array>
#include <set>

#include "engine/text_util.h"

namespace pt {

namespace {

// DecodePack reads the version digit at index 2 and the dash at index 3 and cuts four characters,
// so the length must stay four. The prefix also goes into the checksum and the id.
constexpr const char* kPrefix = "PK1-";
// A character's position is its six-bit value. The last two, '-' and '_', need no escaping in a
// link.
constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Words a family game would not show: the maker is warned and may keep them.
constexpr std::array<const char*, 24> kUnsafe = {
    "arse",    "ass",    "bastard", "bitch", "bollocks", "crap",   "cunt", "dick", "dyke", "fag",  "faggot", "fuck",
    "fucking", "nigger", "piss",    "prick", "pussy",    "retard", "shit", "slut", "twat", "wank", "whore",  "wanker"};

// When bad is set, folded holds just the letters before it and is not to be used.
struct Letters {
    std::string folded;  // lower case
    std::string bad;  // the first character that is not a letter, or empty
};

// Letters only: a-z, A-Z and the accented Latin letters (U+00C0 to U+024F but the times
// and division signs), folded to lower case where the fold is the plain one.
Letters FoldLetters(const std::string& w) {
    Letters out;
    for (size_t i = 0; i < w.size();) {
        const auto c = static_cast<unsigned char>(w[i]);
        if (c < 0x80) {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
                // Bit 0x20 is the one difference between an ASCII capital and its small letter:
                // 'A' 0x41 becomes 'a' 0x61.
                out.folded += static_cast<char>(c | 0x20);
                ++i;
                continue;
            }
            out.bad = std::string(1, static_cast<char>(c));
            return out;
        }
        // A two-byte UTF-8 character: five bits come from the first byte and six from the second.
        // É is C3 89, U+00C9; adding 0x20 gives U+00E9, written back as C3 A9.
        if ((c & 0xE0) == 0xC0 && i + 1 < w.size() && (static_cast<unsigned char>(w[i + 1]) & 0xC0) == 0x80) {
            unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(w[i + 1]) & 0x3Fu);
            if (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7) {
                // Letters from U+0100 on stay as typed, so a capital and its small letter there
                // count as different words.
                if (cp >= 0xC0 && cp <= 0xDE) cp += 0x20;  // Latin-1 capitals
                out.folded += static_cast<char>(0xC0 | (cp >> 6));
                out.folded += static_cast<char>(0x80 | (cp & 0x3F));
                i += 2;
                continue;
            }
        }
        // Anything else: one whole character, as the player typed it, in the reason.
        size_t n = 1;
        while (i + n < w.size() && (static_cast<unsigned char>(w[i + n]) & 0xC0) == 0x80 && n < 4) ++n;
        out.bad = IsValidUtf8(w.substr(i, n)) ? w.substr(i, n) : "a byte that is not UTF-8";
        return out;
    }
    return out;
}

// A carriage return is cut too, so text with Windows line ends reads the same.
std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Refuses control characters and bad UTF-8; an empty string passes. Used for meanings and titles,
// and before a player's text is quoted in a message.
bool Printable(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return false;
    return IsValidUtf8(s);
}

// A word of a level: folded, or why not.
std::optional<std::string> Word(const std::string& raw, const char* what, size_t max, std::string& why) {
    // The limit is checked on characters, not bytes, so an accented letter counts as one.
    const std::string w = Trim(raw);
    if (w.empty()) {
        why = std::string("the ") + what + " is empty";
        return std::nullopt;
    }
    const Letters l = FoldLetters(w);
    if (!l.bad.empty()) {
        why = std::string("letters only in the ") + what + ": '" + l.bad + "' in '" + (Printable(w) ? w : "?") + "'";
        return std::nullopt;
    }
    if (const size_t n = CharCount(l.folded); n > max) {
        why = std::string("the ") + what + " has " + std::to_string(n) + " letters; at most " + std::to_string(max);
        return std::nullopt;
    }
    return l.folded;
}

// One level line: "source-answer", then "|other,other", then "|meaning".
std::optional<PackLevel> ReadLevel(const std::string& line, std::string& why) {
    const std::vector<std::string> fields = Split(line, '|');
    if (fields.size() > 3) {
        why = "too many '|': a line is source-answer|other answers|meaning";
        return std::nullopt;
    }
    // The first dash splits the pair. In "a-b-c" the answer is "b-c", and its dash is then refused
    // as not a letter.
    const size_t dash = fields[0].find('-');
    if (dash == std::string::npos) {
        why = "no '-' between the word and its partner";
        return std::nullopt;
    }
    PackLevel lv;
    auto source = Word(fields[0].substr(0, dash), "word", kPackSourceMax, why);
    if (!source) return std::nullopt;
    auto answer = Word(fields[0].substr(dash + 1), "answer", kPackAnswerMax, why);
    if (!answer) return std::nullopt;
    if (*source == *answer) {
        why = "the word and its partner are the same";
        return std::nullopt;
    }
    lv.source = *source;
    lv.answer = *answer;
    // A blank field means no other answers, which lets a line give a meaning alone: "hot-cold||not
    // warm". Once the field has text, an empty item between commas is refused by Word.
    if (fields.size() > 1 && !Trim(fields[1]).empty()) {
        for (const std::string& o : Split(fields[1], ',')) {
            auto w = Word(o, "other answer", kPackAnswerMax, why);
            if (!w) return std::nullopt;
            // Repeats, and the pair's own two words, are dropped without a report, and so do not
            // count towards the limit below.
            if (*w != lv.answer && *w != lv.source && std::find(lv.also.begin(), lv.also.end(), *w) == lv.also.end())
                lv.also.push_back(*w);
        }
        if (lv.also.size() > kPackAlsoMax) {
            why = "at most " + std::to_string(kPackAlsoMax) + " other answers";
            return std::nullopt;
        }
    }
    if (fields.size() > 2) {
        lv.meaning = Trim(fields[2]);
        if (!Printable(lv.meaning)) {
            why = "the meaning has a character that cannot be shown";
            return std::nullopt;
        }
        if (const size_t n = CharCount(lv.meaning); n > kPackMeaningMax) {
            why = "the meaning has " + std::to_string(n) + " characters; at most " + std::to_string(kPackMeaningMax);
            return std::nullopt;
        }
    }
    return lv;
}

// Compares whole words against a lower-case list, so it expects a folded word, and a longer word
// that merely contains a listed one is not flagged.
bool Unsafe(const std::string& w) {
    return std::any_of(kUnsafe.begin(), kUnsafe.end(), [&w](const char* u) { return w == u; });
}

// Three bytes give four digits. One byte left over gives two digits and two bytes give three, with
// no '=' padding; the reader works out the rest from the length.
std::string Base64(const std::string& bytes) {
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t v = (static_cast<unsigned char>(bytes[i]) << 16) |
                                (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                                static_cast<unsigned char>(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += kB64[(v >> s) & 63];
    }
    if (i < bytes.size()) {
        std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kB64[(v >> 18) & 63];
        out += kB64[(v >> 12) & 63];
        if (i + 1 < bytes.size()) out += kB64[(v >> 6) & 63];
    }
    return out;
}

// Back to bytes: false for a character outside the alphabet or a length no bytes give.
bool FromBase64(const std::string& text, std::string& bytes) {
    // One digit left over carries six bits, too few for a byte.
    if (text.size() % 4 == 1) return false;
    std::uint32_t acc = 0;
    int bits = 0;
    bytes.clear();
    for (char c : text) {
        // The search covers just the 64 digits, so the string's closing zero is not taken for one.
        const char* at = c ? std::char_traits<char>::find(kB64, 64, c) : nullptr;
        if (!at) return false;
        // Older bits fall off the top of acc; at most the low 12 are still needed here.
        acc = (acc << 6) | static_cast<std::uint32_t>(at - kB64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    // This leaves one spelling for each run of bytes: "QQ" is the byte 0x41, while "QR", with a
    // stray last bit, is refused.
    return (acc & ((1u << bits) - 1)) == 0;  // the unused bits of the last digit are zero
}

}  // namespace

const char* PackKindName(PackKind k) {
    switch (k) {
        case PackKind::Antonyms: return "antonyms";
        case PackKind::Homophones: return "homophones";
        case PackKind::Synonyms: return "synonyms";
        case PackKind::Pairs: return "pairs";
    }
    return "pairs";
}

// Compares with PackKindName, so the names read and written cannot drift apart. Capitals and outer
// blanks are ignored.
std::optional<PackKind> PackKindFrom(const std::string& name) {
    for (PackKind k : {PackKind::Antonyms, PackKind::Homophones, PackKind::Synonyms, PackKind::Pairs})
        if (ToLower(Trim(name)) == PackKindName(k)) return k;
    return std::nullopt;
}

namespace {

// The reader's state between lines: the pack so far and what is still to come.
struct PackReader {
    PackRead out;
    Pack pack;
    bool haveTitle = false, haveKind = false;
    // Holds folded words, so "Hot-Cold" repeats "hot-cold"; the reversed "cold-hot" is a different
    // pair.
    std::set<std::pair<std::string, std::string>> seen;
    size_t levels = 0;

    void Problem(long line, const std::string& why) { out.problems.push_back({line, why}); }

    // The two heading lines, in either order, before the first pair.
    void Heading(long lineNo, const std::string& line) {
        // A line without a colon gets an empty key and falls through to the report at the end.
        const size_t colon = line.find(':');
        const std::string key = colon == std::string::npos ? "" : ToLower(Trim(line.substr(0, colon)));
        const std::string value = colon == std::string::npos ? "" : Trim(line.substr(colon + 1));
        if (key == "title" && !haveTitle) {
            // Set even when the value is refused, so a bad title costs one report and the reader
            // still moves on.
            haveTitle = true;
            if (value.empty())
                Problem(lineNo, "the title is empty");
            else if (!Printable(value))
                Problem(lineNo, "the title has a character that cannot be shown");
            else if (CharCount(value) > kPackTitleMax)
                Problem(lineNo, "the title has " + std::to_string(CharCount(value)) + " characters; at most " +
                                    std::to_string(kPackTitleMax));
            else
                pack.title = value;
            return;
        }
        if (key == "kind" && !haveKind) {
            haveKind = true;
            if (auto k = PackKindFrom(value))
                pack.kind = *k;
            else
                Problem(lineNo, "the kind is antonyms, homophones, synonyms or pairs, not '" +
                                    (Printable(value) ? value : "?") + "'");
            return;
        }
        // The offending line is used up by this report: if the kind is missing and "hot-cold"
        // comes in its place, that pair is not read.
        Problem(lineNo, !haveTitle ? "the pack starts with 'title: ...'" : "the title is followed by 'kind: ...'");
        haveTitle = haveKind = true;  // one report is enough; the lines after are read as pairs
    }

    void Level(long lineNo, const std::string& line) {
        // Refused lines count as well. The first line over the limit is reported and the rest are
        // skipped, so a very long text does not fill the list.
        if (++levels > kPackLevelsMax) {
            if (levels == kPackLevelsMax + 1)
                Problem(lineNo, "a pack holds at most " + std::to_string(kPackLevelsMax) + " pairs");
            return;
        }
        std::string why;
        auto lv = ReadLevel(line, why);
        if (!lv) return Problem(lineNo, why);
        if (!seen.insert({lv->source, lv->answer}).second)
            return Problem(lineNo, "the pair " + lv->source + "-" + lv->answer + " is there already");
        // A warning does not stop the pack. The other answers are not looked at.
        for (const std::string* w : {&lv->source, &lv->answer})
            if (Unsafe(*w)) out.warnings.push_back({lineNo, "'" + *w + "' is a word a family game would not show"});
        pack.levels.push_back(std::move(*lv));
    }
};

}  // namespace

PackRead ReadPackText(const std::string& text) {
    PackReader r;
    long lineNo = 0;
    // Blank lines and notes are skipped after the count, so the numbers match what the maker sees
    // in the editor.
    for (const std::string& raw : Split(text, '\n')) {
        ++lineNo;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        if (!r.haveTitle || !r.haveKind)
            r.Heading(lineNo, line);
        else
            r.Level(lineNo, line);
    }
    if (!r.haveTitle)
        r.Problem(0, "the pack has no 'title: ...' line");
    else if (!r.haveKind)
        r.Problem(0, "the pack has no 'kind: ...' line");
    // Reported only when nothing else is wrong; with every pair refused, the reasons above already
    // say why.
    if (r.out.problems.empty() && r.pack.levels.empty()) r.Problem(0, "the pack has no pairs");
    // One problem is enough to withhold the pack, so callers can test out.pack alone.
    if (r.out.problems.empty()) r.out.pack = std::move(r.pack);
    // Without the move, returning a member of a local object would copy it.
    return std::move(r.out);
}

// Notes, blank lines and the order of the headings are not kept, so two texts of the same pack
// come out alike.
std::string PackText(const Pack& pack) {
    std::string out = "title: " + pack.title + "\nkind: " + PackKindName(pack.kind) + "\n";
    for (const PackLevel& lv : pack.levels) {
        out += lv.source + "-" + lv.answer;
        if (!lv.also.empty() || !lv.meaning.empty()) {
            // Written for a meaning alone too, so that the meaning stays the third field.
            out += "|";
            for (size_t i = 0; i < lv.also.size(); ++i) out += (i ? "," : "") + lv.also[i];
        }
        if (!lv.meaning.empty()) out += "|" + lv.meaning;
        out += "\n";
    }
    return out;
}

// The id depends on content alone: the same pack gets the same id on any device, and editing even
// its title gives a new one.
std::uint32_t PackId(const Pack& pack) { return Crc32(std::string(kPrefix) + PackText(pack)); }

std::string EncodePack(const Pack& pack) {
    const std::string text = PackText(pack);
    const std::uint32_t crc = Crc32(std::string(kPrefix) + text);
    std::string bytes = text;
    // Highest byte first, the order DecodePack reads: 0x12345678 is appended as 12 34 56 78.
    for (int s = 24; s >= 0; s -= 8) bytes += static_cast<char>((crc >> s) & 0xFF);
    return kPrefix + Base64(bytes);
}

// Accepts a whole link or a bare code. On failure error is set and pack stays empty. The size and
// prefix are checked before anything is decoded.
PackDecoded DecodePack(const std::string& code) {
    PackDecoded out;
    const std::string c = Trim(PackCodeOf(code));
    if (c.empty()) {
        out.error = "there is no pack in this link";
        return out;
    }
    if (c.size() > kPackCodeMax) {
        out.error = "this pack code is longer than any pack";
        return out;
    }
    // The size test comes before c[3] and c[2] are read. Any digit passes here, so that "PK2-"
    // gets the message about another version.
    if (c.rfind("PK", 0) != 0 || c.size() < 4 || c[3] != '-' || c[2] < '0' || c[2] > '9') {
        out.error = "this is not a pairtrace pack";
        return out;
    }
    if (c[2] != '1') {
        out.error = "this pack comes from another version of the game";
        return out;
    }
    std::string bytes;
    // Four bytes of checksum and at least one of text.
    if (!FromBase64(c.substr(4), bytes) || bytes.size() < 5) {
        out.error = "this pack link is damaged or cut short";
        return out;
    }
    const std::string text = bytes.substr(0, bytes.size() - 4);
    std::uint32_t crc = 0;
    for (size_t i = text.size(); i < bytes.size(); ++i) crc = (crc << 8) | static_cast<unsigned char>(bytes[i]);
    if (crc != Crc32(std::string(kPrefix) + text)) {
        out.error = "this pack link is damaged or cut short";
        return out;
    }
    // A sound checksum on text that is no pack (made by hand): refused all the same.
    PackRead read = ReadPackText(text);
    if (!read.pack) {
        // Only the first problem is given; the player who opens a link cannot edit the text.
        out.error = "this pack cannot be played: " +
                    (read.problems.empty() ? std::string("it is empty") : read.problems.front().reason);
        return out;
    }
    out.pack = std::move(read.pack);
    // Taken from the pack as read, not from the text sent, so a differently laid out text of the
    // same pack gets the same id.
    out.id = PackId(*out.pack);
    return out;
}

std::string PackLink(const std::string& pageAddress, const std::string& code) {
    // An address that already has a fragment, such as one opened from another pack's link, loses
    // it first.
    const size_t hash = pageAddress.find('#');
    return (hash == std::string::npos ? pageAddress : pageAddress.substr(0, hash)) + "#pack=" + code;
}

std::string PackCodeOf(const std::string& linkOrCode) {
    const size_t at = linkOrCode.find("#pack=");
    // The 6 is the length of "#pack=". Text without that mark is taken as the code itself.
    std::string code = at == std::string::npos ? linkOrCode : linkOrCode.substr(at + 6);
    // A link pasted from a chat may end with a stray blank or line break.
    return Trim(Split(code, '\n').front());
}

}  // namespace pt
