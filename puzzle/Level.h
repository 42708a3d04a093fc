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

// The other right answers of the level "source-answer" in a type's accepted-answers text:
// one line per level that has any, "source-answer|other,other"; '#' lines are notes. The
// level's own line is found by its whole pair; words that could not be traced (empty,
// longer than the board, not a word of letters) are left out.
std::vector<std::string> AcceptedAnswers(const std::string& text, const std::string& source,
                                         const std::string& answer);

}  // namespace pt
