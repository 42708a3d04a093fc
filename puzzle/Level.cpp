#include "puzzle/Level.h"

#include "engine/text_util.h"
#include "puzzle/Board.h"

namespace pt {

std::vector<std::string> ReadLevelLines(const TextAsset& file) {
    std::vector<std::string> lines = Split(file.text, '\n');
    for (auto& l : lines) std::erase(l, '\r');
    return lines;
}

LevelLine ParseLevel(const std::vector<std::string>& lines, long long level) {
    LevelLine out;
    if (level < 0 || static_cast<size_t>(level) >= lines.size()) {
        out.error = "no level " + std::to_string(level + 1) + " (the file has " + std::to_string(lines.size()) +
                    " lines)";
        return out;
    }
    const std::vector<std::string> parts = Split(lines[static_cast<size_t>(level)], '-');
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
    } else {
        out.source = parts[0];
        out.answer = parts[1];
    }
    return out;
}

}  // namespace pt
