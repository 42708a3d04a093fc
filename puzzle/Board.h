// One level's puzzle as plain data: the 5x5 letters, the answer's path, the player's
// trace, the revealed cells and whether it is solved. Operations say what they did; the
// puzzle screen turns input into them and draws the result.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/random.h"

namespace pt {

struct CellIndex {
    std::int32_t row = 0;
    std::int32_t col = 0;
    friend bool operator==(const CellIndex&, const CellIndex&) = default;
};

class Board {
public:
    static constexpr int kRows = 5, kCols = 5, kCells = kRows * kCols;

    // Letters a board of `answer` is filled with: a-z minus the answer's own letters.
    static std::vector<std::string> FillerLetters(const std::string& answer);
    // A random walk of up to `length` distinct cells, each next to the one before; it
    // stops short when it walks into a corner.
    static std::vector<CellIndex> GenerateAnswerPath(int length, Random& rnd);
    // The cells next to `c` (the eight around it, within the board), in reading order.
    static std::vector<CellIndex> Neighbours(CellIndex c);
    static bool Adjacent(CellIndex a, CellIndex b);
    static bool OnBoard(CellIndex c) { return c.row >= 0 && c.row < kRows && c.col >= 0 && c.col < kCols; }
    // A cell's place in reading order, 0 to kCells - 1 (for a cell on the board).
    static size_t IndexOf(CellIndex c) { return static_cast<size_t>(c.row) * kCols + static_cast<size_t>(c.col); }

    // A board for `answer` (1 to 25 characters) along `path` (one cell per character),
    // the other cells filled in reading order from `rnd`.
    Board(const std::string& answer, std::vector<CellIndex> path, Random& rnd);

    // Letters as given in the level file (lower case there); "" for a cell left empty.
    const std::string& Letter(CellIndex c) const { return letters_[Index(c)]; }
    const std::string& answer() const { return answer_; }
    // Other right answers (another homophone, an opposite as good as the listed one): a
    // trace that spells one solves the board as the answer does. Case is ignored.
    void Accept(std::vector<std::string> others) { accepted_ = std::move(others); }
    const std::vector<std::string>& accepted() const { return accepted_; }
    // Whether `word` is the answer or one of the others, case ignored.
    bool Accepts(const std::string& word) const;
    // The word whose trace solved the board, lower case; empty until then.
    const std::string& solvedBy() const { return solvedBy_; }
    const std::vector<CellIndex>& answerPath() const { return answerPath_; }
    const std::vector<CellIndex>& trace() const { return trace_; }
    bool tracing() const { return tracing_; }
    bool solved() const { return solved_; }
    bool InTrace(CellIndex c) const;
    bool Revealed(CellIndex c) const { return revealed_[Index(c)]; }
    // Revealed cells in reading order.
    std::vector<CellIndex> RevealedCells() const;
    // The word the trace spells.
    std::string TracedWord() const;

    enum class Move {
        Ignored,  // nothing changed
        Started,  // a new trace of one cell
        Extended,  // one cell added at the end
        SteppedBack  // the trace was cut back to the cell entered
    };
    // The pointer goes down on a cell: a new trace starts there (not on a solved board).
    Move Press(CellIndex c);
    // The pointer comes onto a cell while tracing: a neighbour of the last cell extends
    // the trace, a cell already in it cuts the trace back to that cell.
    Move Enter(CellIndex c);

    // Keyboard play. A typed letter extends the trace to a neighbour of its last cell that
    // shows the letter (the first letter may be any cell): a neighbour not in the trace,
    // the first in reading order. While the whole trace was typed, a letter that cannot
    // follow it may still fit another chain spelling the same letters: the trace then
    // takes the first such chain in that same order. `cell` tells where the letter went.
    Move TypeLetter(char letter, CellIndex* cell = nullptr);
    // The first chain of distinct neighbouring cells spelling `letters` (lower case), in
    // the order typing prefers: reading order for the first cell, then each cell's
    // neighbours in reading order. Empty when there is none, or when the search gives up:
    // a board of one repeated letter has more chains than can be searched, so it stops
    // after kMaxChainSteps cells tried and says so in `gaveUp`.
    static constexpr long kMaxChainSteps = 200000;
    std::vector<CellIndex> FirstChain(const std::vector<std::string>& letters, bool* gaveUp = nullptr) const;
    // Backspace: the trace loses its last cell (and ends when none is left).
    Move StepBack();
    // Escape: the trace is dropped without a release.
    bool Clear();

    enum class Release { Ignored, Wrong, Solved };
    // The pointer goes up: the answer or another right answer solves the board (once);
    // anything else clears the trace.
    Release LetGo();

    // Answer cells not revealed yet, in answer order: what a hint chooses from.
    std::vector<CellIndex> UnrevealedAnswerCells() const;
    // Shows the letter of an answer cell for good; false when it was no answer cell or already shown.
    bool Reveal(CellIndex c);

private:
    static size_t Index(CellIndex c) { return IndexOf(c); }

    std::string answer_;
    std::vector<std::string> accepted_;
    std::string solvedBy_;
    std::vector<CellIndex> answerPath_;
    std::array<std::string, kCells> letters_{};
    std::array<bool, kCells> revealed_{};
    std::vector<CellIndex> trace_;
    bool tracing_ = false;
    bool typed_ = false;  // every cell of the trace came from a typed letter
    bool solved_ = false;
};

}  // namespace pt
