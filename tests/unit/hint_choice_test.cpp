// A bought hint reveals one of the answer's unrevealed cells, and any of them can come up.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/script/session.h"
#include "puzzle/GameScene.h"

namespace pt {

TEST(HintChoice, EveryUnrevealedAnswerCellCanBeChosen) {
    std::set<size_t> firstPicks, secondPicks;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        Options o;
        o.levels = PT_FIXTURES "/levels_main";
        o.seed = seed;
        ScriptSession s(o);
        std::string out;
        for (const char* line : {"set CURRENT_LEVEL_0 1", "set TOTAL_COIN 200", "load GameScene"})
            ASSERT_TRUE(s.RunLine(line, 1, out)) << out;
        const Board& board = *GameScene::Inst->board();
        const std::vector<CellIndex> path = board.answerPath();  // "cold": four cells
        ASSERT_EQ(path.size(), 4u);
        auto position = [&](CellIndex c) { return static_cast<size_t>(std::find(path.begin(), path.end(), c) - path.begin()); };
        size_t first = 0;
        for (int hint = 0; hint < 2; ++hint) {
            for (const char* line : {"click GameFace.btnHint", "click Requests.btnOK", "wait 0.4"})
                ASSERT_TRUE(s.RunLine(line, 2, out)) << out;
            const std::vector<CellIndex> shown = board.RevealedCells();
            ASSERT_EQ(shown.size(), static_cast<size_t>(hint + 1)) << "seed " << seed;
            for (CellIndex c : shown) ASSERT_LT(position(c), path.size()) << "a hint off the answer, seed " << seed;
            if (hint == 0) {
                first = position(shown[0]);
                firstPicks.insert(first);
            } else {
                for (CellIndex c : shown)
                    if (position(c) != first) secondPicks.insert(position(c));
            }
        }
    }
    EXPECT_EQ(firstPicks, (std::set<size_t>{0, 1, 2, 3}));
    EXPECT_EQ(secondPicks, (std::set<size_t>{0, 1, 2, 3}));
}

}  // namespace pt
