#include "puzzle/Level.h"

#include "engine/text_util.h"
#include "puzzle/Board.h"

namespace pt {

std::vector<std::string> ReadLevelLines(const TextAsset& file) {
    std::vector<std::string> lines = Split(file.text, '\n');
    // "a-b\n" is one line, as an editor shows it, and an empty file has none.
    if (lines.back().empty()) lines.pop_back();
    for (auto& l : lines) std::erase(l, '\r');
    return lines;
}

namespace {
// Why a line cannot be a level's words, or empty when it can.
std::string BadCharacters(const std::string& line) {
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
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}
}  // namespace

LevelLine ParseLevel(const std::vector<std::string>& lines, long long level) {
    LevelLine out;
    if (level < 0 || static_cast<size_t>(level) >= lines.size()) {
        out.error = "no level " + std::to_string(level + 1) + " (the file has " + std::to_string(lines.size()) +
                    (lines.size() == 1 ? " line)" : " lines)");
        return out;
    }
    const std::string line = Trimmed(lines[static_cast<size_t>(level)]);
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
    if (n == 0) {
        out.error = "the answer is empty";
    } else if (n > static_cast<size_t>(Board::kCells)) {
        out.error = "the answer has " + std::to_string(n) + " letters; the board holds " +
                    std::to_string(Board::kCells);
    } else if (const size_t m = CharCount(parts[0]); m > kMaxSourceLetters) {
        out.error = "the word has " + std::to_string(m) + " letters; at most " + std::to_string(kMaxSourceLetters);
    } else {
        out.source = parts[0];
        out.answer = parts[1];
    }
    return out;
}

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
