// A level file's lines and the level they describe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets.h"

namespace pt {

// A level file's lines, read in place: a line ends at LF, CR LF or a lone CR, and a final
// line end ends the last line. Counting them once costs no copy of the text, so a huge
// file of blank lines costs a scan, not a string per line; `Line` finds one when a level
// opens.
class LevelLines {
public:
    explicit LevelLines(std::string_view text);
    size_t size() const { return count_; }
    // Line `i` (0-based) without its line end; empty past the last.
    std::string Line(size_t i) const;

private:
    std::string_view text_;
    size_t count_ = 0;
};

// Every line of the file, by the same rule.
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
LevelLine ParseLevel(const LevelLines& lines, long long level);

// The other right answers of the level "source-answer" in a type's accepted-answers text:
// one line per level that has any, "source-answer|other,other"; '#' lines are notes. The
// level's own line is found by its whole pair; words that could not be traced (empty,
// longer than the board, not a word of letters) are left out.
std::vector<std::string> AcceptedAnswers(const std::string& text, const std::string& source, const std::string& answer);

}  // namespace pt
