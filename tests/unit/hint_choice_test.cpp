// A bought hint reveals one of the answer's unrevealed cells, and any of them can come up.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/Progress.h"
#include "fixture.h"
#include "puzzle/Progression.h"

namespace pt {

// Each seed gives one board and two purchases, and the sets gather which path positions came up
// over the 200 fixed seeds, so a failure repeats exactly.
TEST(HintChoice, EveryUnrevealedAnswerCellCanBeChosen) {
    test::EngineFixture f;
    std::set<size_t> firstPicks, secondPicks;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        Random rnd(seed);
        Board b("cold", Board::GenerateAnswerPath(4, rnd), rnd);
        const std::vector<CellIndex>& path = b.answerPath();
        if (path.size() != 4) continue;  // a walk into a corner; the screen draws again
        // Index of a cell along the answer; a cell that is not on it gives path.size(), here 4,
        // which the ASSERT_LT checks below refuse.
        auto position = [&](CellIndex c) {
            return static_cast<size_t>(std::find(path.begin(), path.end(), c) - path.begin());
        };
        // Set afresh for each seed, so both purchases can be paid for whatever the seed before
        // left.
        Progress::SetInt(Progress::KEY_TOTAL_COIN, 2 * Progress::COIN_PER_HINT);
        const std::optional<CellIndex> first = Progression::BuyHint(b, rnd);
        ASSERT_TRUE(first);
        ASSERT_LT(position(*first), path.size()) << "a hint off the answer, seed " << seed;
        firstPicks.insert(position(*first));
        // Revealed before the second purchase, which then has three of the four cells left to pick
        // from.
        b.Reveal(*first);
        const std::optional<CellIndex> second = Progression::BuyHint(b, rnd);
        ASSERT_TRUE(second);
        ASSERT_NE(*second, *first) << "a revealed cell chosen again, seed " << seed;
        ASSERT_LT(position(*second), path.size());
        secondPicks.insert(position(*second));
    }
    EXPECT_EQ(firstPicks, (std::set<size_t>{0, 1, 2, 3}));
    EXPECT_EQ(secondPicks, (std::set<size_t>{0, 1, 2, 3}));
}

}  // namespace pt
