// The board model on its own: no engine, no objects, only a random source for the fillers.
#include <gtest/gtest.h>

#include <set>

#include "puzzle/Board.h"

namespace pt {

namespace {

using Cells = std::vector<CellIndex>;

// "good" along the top-left: G(0,0) O(0,1) O(1,1) D(1,2).
Board Good() {
    Random rnd(3);
    return Board("good", {{0, 0}, {0, 1}, {1, 1}, {1, 2}}, rnd);
}

}  // namespace

TEST(BoardModel, LettersFollowThePathAndFillersAreUsedOnce) {
    const Board b = Good();
    EXPECT_EQ(b.Letter({0, 0}), "g");
    EXPECT_EQ(b.Letter({0, 1}), "o");
    EXPECT_EQ(b.Letter({1, 1}), "o");
    EXPECT_EQ(b.Letter({1, 2}), "d");
    std::set<std::string> fillers;
    for (int r = 0; r < Board::kRows; ++r)
        for (int c = 0; c < Board::kCols; ++c) {
            const CellIndex cell{r, c};
            if (cell == CellIndex{0, 0} || cell == CellIndex{0, 1} || cell == CellIndex{1, 1} ||
                cell == CellIndex{1, 2})
                continue;
            const std::string& l = b.Letter(cell);
            ASSERT_EQ(l.size(), 1u);
            EXPECT_TRUE(l != "g" && l != "o" && l != "d") << l;
            EXPECT_TRUE(fillers.insert(l).second) << "filler used twice: " << l;
        }
}

TEST(BoardModel, TracesPressEnterAndRelease) {
    struct Step {
        char op;  // p press, e enter, r release
        CellIndex cell;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Board::Move lastMove;  // of the last press or enter
        Board::Release release;  // of the final release, when there is one
        Cells trace;  // after the last step
        bool solved;
    };
    using M = Board::Move;
    using R = Board::Release;
    const Case cases[] = {
        {"forward",
         {{'p', {0, 0}}, {'e', {0, 1}}, {'e', {1, 1}}},
         M::Extended,
         R::Ignored,
         {{0, 0}, {0, 1}, {1, 1}},
         false},
        {"back one step",
         {{'p', {0, 0}}, {'e', {0, 1}}, {'e', {1, 1}}, {'e', {0, 1}}},
         M::SteppedBack,
         R::Ignored,
         {{0, 0}, {0, 1}},
         false},
        {"back to the first cell",
         {{'p', {0, 0}}, {'e', {0, 1}}, {'e', {1, 1}}, {'e', {0, 0}}},
         M::SteppedBack,
         R::Ignored,
         {{0, 0}},
         false},
        {"not a neighbour", {{'p', {0, 0}}, {'e', {0, 2}}}, M::Ignored, R::Ignored, {{0, 0}}, false},
        {"re-entering the last cell",
         {{'p', {0, 0}}, {'e', {0, 1}}, {'e', {0, 1}}},
         M::Ignored,
         R::Ignored,
         {{0, 0}, {0, 1}},
         false},
        {"enter before any press", {{'e', {0, 1}}}, M::Ignored, R::Ignored, {}, false},
        {"off the board", {{'p', {0, 0}}, {'e', {-1, 0}}}, M::Ignored, R::Ignored, {{0, 0}}, false},
        {"release on the right word",
         {{'p', {0, 0}}, {'e', {0, 1}}, {'e', {1, 1}}, {'e', {1, 2}}, {'r', {}}},
         M::Extended,
         R::Solved,
         {{0, 0}, {0, 1}, {1, 1}, {1, 2}},
         true},
        {"release with one letter more",
         {{'p', {0, 0}}, {'e', {0, 1}}, {'e', {1, 1}}, {'e', {1, 2}}, {'e', {2, 2}}, {'r', {}}},
         M::Extended,
         R::Wrong,
         {},
         false},
        {"release one letter short",
         {{'p', {0, 0}}, {'e', {0, 1}}, {'e', {1, 1}}, {'r', {}}},
         M::Extended,
         R::Wrong,
         {},
         false},
        {"release with no trace", {{'r', {}}}, M::Ignored, R::Ignored, {}, false},
        {"a second press starts afresh",
         {{'p', {0, 0}}, {'e', {0, 1}}, {'p', {3, 3}}},
         M::Started,
         R::Ignored,
         {{3, 3}},
         false},
    };
    for (const Case& c : cases) {
        Board b = Good();
        M move = M::Ignored;
        R release = R::Ignored;
        for (const Step& s : c.steps) {
            if (s.op == 'p') move = b.Press(s.cell);
            if (s.op == 'e') move = b.Enter(s.cell);
            if (s.op == 'r') release = b.LetGo();
        }
        EXPECT_EQ(move, c.lastMove) << c.name;
        EXPECT_EQ(release, c.release) << c.name;
        EXPECT_EQ(b.trace(), c.trace) << c.name;
        EXPECT_EQ(b.solved(), c.solved) << c.name;
    }
}

TEST(BoardModel, TheSameWordAlongAnotherChainSolvesToo) {
    // An answer is a word, not a path: "oo" read either way along the two O cells.
    Random rnd(1);
    Board b("oo", {{2, 2}, {2, 3}}, rnd);
    b.Press({2, 3});
    b.Enter({2, 2});
    EXPECT_EQ(b.LetGo(), Board::Release::Solved);
}

TEST(BoardModel, UpperCaseInTheFileStillMatches) {
    // The answer check ignores case: "Bob" traced from its last cell spells "boB".
    struct Case {
        const char* answer;
        Cells path, traced;
        const char* word;
    };
    const Case cases[] = {
        {"Go", {{0, 0}, {0, 1}}, {{0, 0}, {0, 1}}, "Go"},
        {"Bob", {{0, 0}, {0, 1}, {0, 2}}, {{0, 2}, {0, 1}, {0, 0}}, "boB"},
        {"aA", {{2, 2}, {2, 3}}, {{2, 3}, {2, 2}}, "Aa"},
    };
    for (const Case& c : cases) {
        Random rnd(1);
        Board b(c.answer, c.path, rnd);
        b.Press(c.traced[0]);
        for (size_t i = 1; i < c.traced.size(); ++i) b.Enter(c.traced[i]);
        EXPECT_EQ(b.TracedWord(), c.word) << c.answer;
        EXPECT_EQ(b.LetGo(), Board::Release::Solved) << c.answer;
    }
}

TEST(BoardModel, TypedLettersTakeTheFirstChainThatSpellsThem) {
    // "good" with its Os the far way round: G(1,4) O(0,4) O(0,3) D(1,2). Typing prefers the
    // first O in reading order, (0,3), and only D shows the chain must turn the other way.
    Random rnd(2);
    Board b("good", {{1, 4}, {0, 4}, {0, 3}, {1, 2}}, rnd);
    CellIndex at;
    EXPECT_EQ(b.TypeLetter('g', &at), Board::Move::Started);
    EXPECT_EQ(at, (CellIndex{1, 4}));
    EXPECT_EQ(b.TypeLetter('O'), Board::Move::Extended);
    EXPECT_EQ(b.TypeLetter('o'), Board::Move::Extended);
    EXPECT_EQ(b.trace(), (Cells{{1, 4}, {0, 3}, {0, 4}}));
    EXPECT_EQ(b.TypeLetter('d', &at), Board::Move::Extended);
    EXPECT_EQ(b.trace(), (Cells{{1, 4}, {0, 4}, {0, 3}, {1, 2}}));
    EXPECT_EQ(at, (CellIndex{1, 2}));
    // A letter no chain can take changes nothing.
    EXPECT_EQ(b.TypeLetter('d'), Board::Move::Ignored);
    EXPECT_EQ(b.trace().size(), 4u);
    EXPECT_EQ(b.StepBack(), Board::Move::SteppedBack);
    EXPECT_EQ(b.LetGo(), Board::Release::Wrong);

    // Drawn by the pointer, the same cells stay put: a letter only extends them.
    b.Press({1, 4});
    b.Enter({0, 3});
    b.Enter({0, 4});
    EXPECT_EQ(b.TypeLetter('d'), Board::Move::Ignored);
    EXPECT_EQ(b.trace(), (Cells{{1, 4}, {0, 3}, {0, 4}}));
    EXPECT_TRUE(b.Clear());
    EXPECT_EQ(b.StepBack(), Board::Move::Ignored);
}

TEST(BoardModel, ASolvedBoardTakesNoMoreInput) {
    Board b = Good();
    b.Press({0, 0});
    for (CellIndex c : Cells{{0, 1}, {1, 1}, {1, 2}}) b.Enter(c);
    ASSERT_EQ(b.LetGo(), Board::Release::Solved);
    const Cells solvedTrace = b.trace();
    EXPECT_EQ(b.Press({4, 4}), Board::Move::Ignored);
    EXPECT_EQ(b.Enter({1, 1}), Board::Move::Ignored);
    EXPECT_EQ(b.LetGo(), Board::Release::Ignored);
    EXPECT_EQ(b.trace(), solvedTrace);
    EXPECT_TRUE(b.solved());
}

TEST(BoardModel, RevealShowsAnswerCellsOnce) {
    Board b = Good();
    EXPECT_EQ(b.UnrevealedAnswerCells(), (Cells{{0, 0}, {0, 1}, {1, 1}, {1, 2}}));
    EXPECT_TRUE(b.Reveal({1, 1}));
    EXPECT_FALSE(b.Reveal({1, 1})) << "already shown";
    EXPECT_FALSE(b.Reveal({4, 4})) << "not an answer cell";
    EXPECT_FALSE(b.Reveal({9, 9})) << "off the board";
    EXPECT_EQ(b.UnrevealedAnswerCells(), (Cells{{0, 0}, {0, 1}, {1, 2}}));
    EXPECT_EQ(b.RevealedCells(), (Cells{{1, 1}}));
    // A revealed cell traces like any other.
    b.Press({0, 0});
    b.Enter({0, 1});
    EXPECT_EQ(b.Enter({1, 1}), Board::Move::Extended);
}

}  // namespace pt
