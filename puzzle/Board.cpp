/*
 * Keeps the rules of a letter-tracing puzzle. GenerateAnswerPath draws a path, which the caller
 * checks for length and passes to the constructor; that lays the answer along it and fills the
 * other cells. Press and Enter (pointer) and TypeLetter (keys) then build one shared trace, with
 * typed_ telling whether its cells may still be re-chosen. LetGo judges the traced word and, if it
 * is right, sets solved_, after which the trace no longer changes. Revealed cells are kept apart
 * and don't affect the trace.
 */
#include "puzzle/Board.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "engine/callback.h"
#include "engine/text_util.h"

namespace pt {

std::vector<std::string> Board::FillerLetters(const std::string& answer) {
    // The comparison is exact, so the answer's letters must be lower case to be ruled out. Repeats
    // count once: "noon" leaves 24 fillers.
    const std::vector<std::string> chars = SplitChars(answer);
    std::vector<std::string> out;
    for (char c = 'a'; c <= 'z'; ++c) {
        std::string s(1, c);
        if (std::find(chars.begin(), chars.end(), s) == chars.end()) out.push_back(std::move(s));
    }
    return out;
}

std::vector<CellIndex> Board::Neighbours(CellIndex c) {
    std::vector<CellIndex> out;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
            // Off-board candidates are dropped, so a corner has 3 neighbours, another edge cell 5
            // and an inner cell 8.
            const CellIndex n{c.row + dr, c.col + dc};
            if ((dr != 0 || dc != 0) && OnBoard(n)) out.push_back(n);
        }
    return out;
}

bool Board::Adjacent(CellIndex a, CellIndex b) {
    // Widened to 64 bits so that even extreme row or column values can't overflow the subtraction.
    // The sum test below rules out the cell itself.
    const std::int64_t dr = std::llabs(static_cast<std::int64_t>(a.row) - b.row);
    const std::int64_t dc = std::llabs(static_cast<std::int64_t>(a.col) - b.col);
    return dr <= 1 && dc <= 1 && dr + dc > 0;
}

std::vector<CellIndex> Board::GenerateAnswerPath(int length, Random& rnd) {
    std::array<bool, kCells> visited{};
    // The draws come in a fixed order (row, column, then one per step), so the same random
    // sequence gives the same path. The start is drawn whatever `length` is, so the walk has at
    // least one cell.
    const int r = rnd.Range(0, kRows);
    const int c = rnd.Range(0, kCols);
    std::vector<CellIndex> walk{{r, c}};
    visited[Index(walk[0])] = true;
    for (int i = 1; i < length; ++i) {
        std::vector<CellIndex> free;
        for (CellIndex n : Neighbours(walk.back()))
            if (!visited[Index(n)]) free.push_back(n);
        // Walked into a corner: the walk ends short and the caller draws again.
        if (free.empty()) break;
        const CellIndex next = free[static_cast<size_t>(rnd.Range(0, static_cast<int>(free.size())))];
        visited[Index(next)] = true;
        walk.push_back(next);
    }
    return walk;
}

Board::Board(const std::string& answer, std::vector<CellIndex> path, Random& rnd)
    : answer_(answer), answerPath_(std::move(path)) {
    std::array<bool, kCells> onPath{};
    for (CellIndex c : answerPath_) onPath[Index(c)] = true;
    std::vector<std::string> fillers = FillerLetters(answer);
    // Each filler letter is used once. There are always enough: an answer of n cells
    // rules out at most n letters, leaving 26 - n for the 25 - n other cells.
    for (size_t i = 0; i < letters_.size(); ++i) {
        // Path cells use up no draw. Fillers can run out only when the path is shorter than the
        // answer: 5 different letters on 3 cells leave 21 fillers for 22 cells, and the last one
        // stays "".
        if (onPath[i] || fillers.empty()) continue;
        const int k = rnd.Range(0, static_cast<int>(fillers.size()));
        letters_[i] = std::move(fillers[static_cast<size_t>(k)]);
        // erase() keeps the rest in alphabetical order; swapping in the last letter instead would
        // change the board that a given random sequence produces.
        fillers.erase(fillers.begin() + k);
    }
    const std::vector<std::string> chars = SplitChars(answer);
    for (size_t p = 0; p < answerPath_.size() && p < chars.size(); ++p) letters_[Index(answerPath_[p])] = chars[p];
}

bool Board::Accepts(const std::string& word) const {
    const std::string w = ToLower(word);
    if (w == ToLower(answer_)) return true;
    return std::any_of(accepted_.begin(), accepted_.end(), [&w](const std::string& a) { return ToLower(a) == w; });
}

bool Board::InTrace(CellIndex c) const { return std::find(trace_.begin(), trace_.end(), c) != trace_.end(); }

std::vector<CellIndex> Board::RevealedCells() const {
    std::vector<CellIndex> out;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            if (revealed_[Index({r, c})]) out.push_back({r, c});
    return out;
}

std::string Board::TracedWord() const {
    std::string s;
    for (CellIndex c : trace_) s += Letter(c);
    return s;
}

Board::Move Board::Press(CellIndex c) {
    if (solved_ || !OnBoard(c)) return Move::Ignored;
    tracing_ = true;
    typed_ = false;
    trace_.assign(1, c);
    return Move::Started;
}

Board::Move Board::Enter(CellIndex c) {
    if (!tracing_ || !OnBoard(c) || trace_.empty()) return Move::Ignored;
    const auto at = std::find(trace_.begin(), trace_.end(), c);
    if (at != trace_.end()) {
        // With a trace A B C D, entering D again changes nothing, while entering B drops C and D.
        if (at + 1 == trace_.end()) return Move::Ignored;
        trace_.erase(at + 1, trace_.end());
        // Once the pointer has shaped the trace, TypeLetter may extend it but no longer move it to
        // other cells.
        typed_ = false;
        return Move::SteppedBack;
    }
    if (!Adjacent(trace_.back(), c)) return Move::Ignored;
    trace_.push_back(c);
    typed_ = false;
    return Move::Extended;
}

// Depth-first search with backtracking: `chain` holds the cells matched so far, so its size is
// also the index of the next letter to match.
std::vector<CellIndex> Board::FirstChain(const std::vector<std::string>& letters, bool* gaveUp) const {
    std::vector<CellIndex> chain;
    long steps = 0;
    if (gaveUp) *gaveUp = false;
    if (letters.empty() || letters.size() > static_cast<size_t>(kCells)) return chain;
    std::array<bool, kCells> used{};
    Callback<bool(CellIndex)> walk = [&](CellIndex c) {
        // Counts cells with the wrong letter too. Past the limit every further call fails at once,
        // so the search unwinds and leaves `chain` empty.
        if (++steps > kMaxChainSteps) return false;
        if (ToLower(Letter(c)) != letters[chain.size()]) return false;
        used[Index(c)] = true;
        chain.push_back(c);
        if (chain.size() == letters.size()) return true;
        for (CellIndex n : Neighbours(c))
            if (!used[Index(n)] && walk(n)) return true;
        // Frees the cell again, since another route may need it at a different position.
        used[Index(c)] = false;
        chain.pop_back();
        return false;
    };
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            if (walk({r, c})) return chain;
    if (gaveUp) *gaveUp = steps > kMaxChainSteps;
    return chain;
}

Board::Move Board::TypeLetter(char letter, CellIndex* cell) {
    if (solved_) return Move::Ignored;
    const std::string want(1, static_cast<char>(letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter));
    const bool wasEmpty = trace_.empty();
    // The trace as it is, one letter longer.
    if (!wasEmpty)
        for (CellIndex n : Neighbours(trace_.back()))
            if (!InTrace(n) && ToLower(Letter(n)) == want) {
                // typed_ is left as it was: a trace begun with the pointer doesn't become a typed
                // one by adding a letter.
                trace_.push_back(n);
                if (cell) *cell = n;
                return Move::Extended;
            }
    // Else, for a typed trace, the first chain that spells it all.
    if (!wasEmpty && !typed_) return Move::Ignored;
    // Searches for the whole word again: with "ca" traced and "t" typed, it looks for "cat" from
    // any cell. If that finds nothing or gives up, the old trace stays.
    std::vector<std::string> letters = SplitChars(ToLower(TracedWord()));
    letters.push_back(want);
    std::vector<CellIndex> chain = FirstChain(letters);
    if (chain.empty()) return Move::Ignored;
    trace_ = std::move(chain);
    tracing_ = true;
    typed_ = true;
    if (cell) *cell = trace_.back();
    return wasEmpty ? Move::Started : Move::Extended;
}

Board::Move Board::StepBack() {
    if (solved_ || trace_.empty()) return Move::Ignored;
    trace_.pop_back();
    // Without a cell there is nothing to extend, so Enter ignores the pointer until a press or
    // typed letter starts a new trace.
    if (trace_.empty()) tracing_ = false;
    return Move::SteppedBack;
}

bool Board::Clear() {
    if (solved_ || trace_.empty()) return false;
    trace_.clear();
    tracing_ = false;
    typed_ = false;
    return true;
}

Board::Release Board::LetGo() {
    if (solved_) return Release::Ignored;
    tracing_ = false;
    typed_ = false;
    // A right trace is kept, so trace() still shows it on the solved board. A release with no
    // trace is Ignored, not Wrong.
    if (!trace_.empty() && Accepts(TracedWord())) {
        solved_ = true;
        solvedBy_ = ToLower(TracedWord());
        return Release::Solved;
    }
    const bool hadTrace = !trace_.empty();
    trace_.clear();
    return hadTrace ? Release::Wrong : Release::Ignored;
}

std::vector<CellIndex> Board::UnrevealedAnswerCells() const {
    std::vector<CellIndex> out;
    for (CellIndex c : answerPath_)
        if (!revealed_[Index(c)]) out.push_back(c);
    return out;
}

bool Board::Reveal(CellIndex c) {
    // OnBoard must be tested first, because Index on an outside cell could reach beyond revealed_.
    if (!OnBoard(c) || revealed_[Index(c)] || std::find(answerPath_.begin(), answerPath_.end(), c) == answerPath_.end())
        return false;
    revealed_[Index(c)] = true;
    return true;
}

}  // namespace pt
