/*
 * Turns the text of a level file into a checked pair of words, or into an error message. LineEnd
 * alone decides where a line stops, so LevelLines and ReadLevelLines agree on count and contents.
 * ParseLevel picks one line by number and hands it to ParseLine, which fills either error or both
 * words. AcceptedAnswers reads a different format, with further answers listed per word pair.
 */
#include "puzzle/Level.h"

#include "engine/text_util.h"
#include "puzzle/Board.h"

namespace pt {

namespace {
// Where the line starting at `at` ends, and where the next one starts.
size_t LineEnd(std::string_view text, size_t at, size_t& next) {
    const size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) {
        next = text.size();
        return text.size();
    }
    // A '\r' with '\n' after it counts as one break, and so does either alone: in "a\r\nb" end is
    // 1 and next is 3.
    next = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    return end;
}
}  // namespace

LevelLines::LevelLines(std::string_view text) : text_(text) {
    // "a-b\n" is one line, as an editor shows it, and an empty file has none.
    for (size_t at = 0, next = 0; at < text_.size(); at = next) {
        LineEnd(text_, at, next);
        ++count_;
    }
}

// Walks from the start on each call. An index past the end gives "", the same as a blank line, so
// ParseLevel checks size() first.
std::string LevelLines::Line(size_t i) const {
    size_t at = 0, next = 0;
    for (size_t n = 0; n < i && at < text_.size(); ++n, at = next) LineEnd(text_, at, next);
    if (at >= text_.size()) return "";
    const size_t end = LineEnd(text_, at, next);
    return std::string(text_.substr(at, end - at));
}

std::vector<std::string> ReadLevelLines(const TextAsset& file) {
    const LevelLines lines(file.text);
    std::vector<std::string> out;
    size_t at = 0, next = 0;
    // Goes on from next instead of calling Line(n), which would rescan the text for each line.
    for (size_t n = 0; n < lines.size(); ++n, at = next) {
        const size_t end = LineEnd(file.text, at, next);
        out.emplace_back(file.text.substr(at, end - at));
    }
    return out;
}

namespace {
// Why a line cannot be a level's words, or empty when it can.
std::string BadCharacters(const std::string& line) {
    // The byte must be unsigned: as a signed char, the bytes of a non-ASCII letter would be
    // negative and be caught by c < 0x20.
    for (unsigned char c : line) {
        if (c == ' ') return "a space inside the line; the words take letters only";
        if (c == '\t') return "a tab inside the line; the words take letters only";
        if (c < 0x20 || c == 0x7f) {
            return "a control character (" + HexByte(c) + ") in the line";
        }
    }
    if (!IsValidUtf8(line)) return "the line is not valid UTF-8";
    return "";
}

std::string Trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    // For "  ab ", b is 2 and the last kept index is 3, so the length is 3 - 2 + 1 = 2.
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}
}  // namespace

namespace {
LevelLine ParseLine(const std::string& text);

LevelLine NoSuchLevel(size_t count, long long level) {
    LevelLine out;
    out.error = "no level " + std::to_string(level + 1) + " (the file has " + std::to_string(count) +
                (count == 1 ? " line)" : " lines)");
    return out;
}
}  // namespace

LevelLine ParseLevel(const LevelLines& lines, long long level) {
    if (level < 0 || static_cast<size_t>(level) >= lines.size()) return NoSuchLevel(lines.size(), level);
    return ParseLine(lines.Line(static_cast<size_t>(level)));
}

namespace {
LevelLine ParseLine(const std::string& text) {
    LevelLine out;
    // Trimming comes first, so blanks around the line pass while "hot - cold" is refused for its
    // inner space.
    const std::string line = Trimmed(text);
    if (const std::string bad = BadCharacters(line); !bad.empty()) {
        out.error = bad;
        return out;
    }
    const std::vector<std::string> parts = Split(line, '-');
    if (parts.size() < 2) {
        out.error = "no '-' between the source word and the answer";
        return out;
    }
    const size_t n = CharCount(parts[1]);
    if (parts[0].empty()) {
        out.error = "the word is empty";
    } else if (n == 0) {
        out.error = "the answer is empty";
    } else if (n > static_cast<size_t>(Board::kCells)) {
        out.error =
            "the answer has " + std::to_string(n) + " letters; the board holds " + std::to_string(Board::kCells);
    } else if (const size_t m = CharCount(parts[0]); m > kMaxSourceLetters) {
        out.error = "the word has " + std::to_string(m) + " letters; at most " + std::to_string(kMaxSourceLetters);
    } else {
        out.source = parts[0];
        out.answer = parts[1];
    }
    return out;
}
}  // namespace

// Finds the first line that starts with "source-answer|" and returns its comma-separated words;
// with no such line the list is empty. For hot and cold, "hot-cold|icy, frosty" gives icy and
// frosty.
std::vector<std::string> AcceptedAnswers(const std::string& text, const std::string& source,
                                         const std::string& answer) {
    std::vector<std::string> out;
    const std::string key = source + "-" + answer + "|";
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (text.compare(at, key.size(), key) == 0) {
            std::string rest = text.substr(at + key.size(), end - at - key.size());
            std::erase(rest, '\r');
            for (std::string& w : Split(rest, ',')) {
                w = Trimmed(w);
                const size_t n = CharCount(w);
                // A word the board could not hold, or one with a separator in it, is left out
                // without a message.
                if (n == 0 || n > static_cast<size_t>(Board::kCells) || !BadCharacters(w).empty() ||
                    w.find_first_of("-|") != std::string::npos)
                    continue;
                out.push_back(std::move(w));
            }
            return out;
        }
        at = end + 1;
    }
    return out;
}

}  // namespace pt
