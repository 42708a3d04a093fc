// A level file's lines and the level they describe.
#pragma once

#include <string>
#include <vector>

#include "engine/assets.h"

namespace pt {

// The file's lines, carriage returns dropped; a final line feed ends the last line.
std::vector<std::string> ReadLevelLines(const TextAsset& file);

// Source words longer than this are refused: the screen shows them on one line.
inline constexpr size_t kMaxSourceLetters = 32;

struct LevelLine {
    std::string source;
    std::string answer;
    std::string error;  // why the line cannot be played; empty when it can
};

// Level `level` (0-based) of `lines`: "source-answer", an answer the board can hold.
// Blanks at the ends of the line are dropped; inside it, blanks, control characters and
// malformed UTF-8 are refused, as they would put a level on the board no one can solve.
LevelLine ParseLevel(const std::vector<std::string>& lines, long long level);

}  // namespace pt
