/*
 * Checks the random walk that lays an answer on the 5 by 5 board, and the neighbour list it steps
 * through. Queued results in Random fix the walk exactly: two draws choose the start row and
 * column, then one draw per step picks an index into the free neighbours. Seeded runs then check
 * what must hold for walks nobody scripted. Queue the draws before calling GenerateAnswerPath, in
 * the order it takes them.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "puzzle/Board.h"

namespace pt {

using Path = std::vector<CellIndex>;

// The walk needs only a random source: no engine.
class PathTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so queued results and seeds do not leak from
    // one test into the next.
    Random random_;
    Random& rnd() { return random_; }
};

TEST_F(PathTest, WalkFollowsTheNeighbourOrderForAFixedSequence) {
    struct Case {
        std::deque<int> draws;
        int length;
        Path want;
    };
    const Case cases[] = {
        // Start (0,0): free list (0,1), (1,0), (1,1).
        {{0, 0, 0}, 2, {{0, 0}, {0, 1}}},
        {{0, 0, 1}, 2, {{0, 0}, {1, 0}}},
        {{0, 0, 2}, 2, {{0, 0}, {1, 1}}},
        // Row before column: draws 2 then 3 start at (2,3). From (2,3) the eight neighbours in
        // order are (1,2) (1,3) (1,4) (2,2) (2,4) (3,2) (3,3) (3,4): k = 4 moves right.
        {{2, 3, 4}, 2, {{2, 3}, {2, 4}}},
        // From (2,4), (1,3) (1,4) (2,3)x (3,3) (3,4): visited (2,3) is skipped, so k = 2 is (3,3).
        {{2, 3, 4, 2}, 3, {{2, 3}, {2, 4}, {3, 3}}},
    };
    for (const auto& c : cases) {
        rnd().QueueResults(c.draws);
        EXPECT_EQ(Board::GenerateAnswerPath(c.length, rnd()), c.want);
        // An empty queue proves the walk took every scripted draw; together with the path it fixes
        // how many draws a walk of this length uses.
        EXPECT_EQ(rnd().queuedLeft(), 0u);
    }
}

TEST_F(PathTest, ShortLengthsGiveTheStartCellAlone) {
    for (int n : {1, 0, -3}) {
        rnd().QueueResults({3, 1});
        EXPECT_EQ(Board::GenerateAnswerPath(n, rnd()), (Path{{3, 1}})) << n;
    }
}

TEST_F(PathTest, StuckWalkStopsShortAndDrawsNoMore) {
    // (0,1) -> (1,1) -> (1,0) -> (0,0): the corner's three neighbours are all on the path,
    // so the walk ends with 4 cells although 7 were asked for, and draws nothing more.
    rnd().QueueResults({0, 1, 3, 2, 0});
    const auto before = rnd().draws();
    const Path p = Board::GenerateAnswerPath(7, rnd());
    // From (0,1), index 3 of (0,0) (0,2) (1,0) (1,1) (1,2) is (1,1); there index 2 of the free
    // cells is (1,0), and there index 0 is (0,0).
    EXPECT_EQ(p, (Path{{0, 1}, {1, 1}, {1, 0}, {0, 0}}));
    // Two draws for the start and three for the steps.
    EXPECT_EQ(rnd().draws() - before, 5u);
}

TEST_F(PathTest, RandomWalksKeepTheirInvariants) {
    rnd().Seed(99);
    for (int n = 1; n <= 25; ++n) {
        for (int trial = 0; trial < 200; ++trial) {
            const Path p = Board::GenerateAnswerPath(n, rnd());
            ASSERT_GE(p.size(), 1u);
            // An upper bound only, because a walk that gets stuck may be shorter than asked. The
            // loop ends at 25, the number of cells on the board.
            ASSERT_LE(p.size(), static_cast<size_t>(n));
            std::set<std::pair<int, int>> seen;
            for (size_t i = 0; i < p.size(); ++i) {
                ASSERT_TRUE(p[i].row >= 0 && p[i].row < 5 && p[i].col >= 0 && p[i].col < 5);
                ASSERT_TRUE(seen.insert({p[i].row, p[i].col}).second) << "cell repeated";
                if (i) {
                    ASSERT_TRUE(Board::Adjacent(p[i - 1], p[i]));
                }
            }
        }
    }
}

TEST_F(PathTest, SecondCellIsAnyNeighbourWithEqualChance) {
    rnd().Seed(5);
    std::map<std::pair<int, int>, int> counts;
    for (int i = 0; i < 24000; ++i) {
        // Only the start is queued, so the step itself is drawn from the seeded generator.
        rnd().QueueResults({2, 2});  // the centre: eight neighbours
        const Path p = Board::GenerateAnswerPath(2, rnd());
        ++counts[{p[1].row, p[1].col}];
    }
    // A neighbour that was never chosen would have no entry in the map, and the loop below would
    // miss it.
    ASSERT_EQ(counts.size(), 8u);
    // 24000 / 8 = 3000 per cell. The standard deviation is about 51, so a margin of 300 is nearly
    // six of them.
    for (auto& [cell, n] : counts) EXPECT_NEAR(n, 3000, 300);
}

// A plain TEST may not share a suite name with TEST_F, and this one needs no fixture.
TEST(PathFree, NeighboursAreInReadingOrderAndOnTheBoard) {
    EXPECT_EQ(Board::Neighbours({0, 0}), (Path{{0, 1}, {1, 0}, {1, 1}}));
    EXPECT_EQ(Board::Neighbours({4, 2}), (Path{{3, 1}, {3, 2}, {3, 3}, {4, 1}, {4, 3}}));
    EXPECT_EQ(Board::Neighbours({2, 2}), (Path{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}, {3, 3}}));
    for (int r = 0; r < Board::kRows; ++r)
        for (int c = 0; c < Board::kCols; ++c) {
            const Path n = Board::Neighbours({r, c});
            // Adds two truth values: 0 inside the board, 1 on a side, 2 in a corner. The literal 4
            // is the last row and column, so it has to follow kRows and kCols.
            const size_t edges = (r == 0 || r == 4) + (c == 0 || c == 4);
            EXPECT_EQ(n.size(), edges == 0 ? 8u : edges == 1 ? 5u : 3u) << r << "," << c;
            for (CellIndex x : n) EXPECT_TRUE(Board::OnBoard(x) && Board::Adjacent({r, c}, x));
        }
}

}  // namespace pt
