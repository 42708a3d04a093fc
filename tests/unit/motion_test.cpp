// Feedback motions: what the cells and the panel look like during and after each one,
// that the engine asks for nothing once they end, and none at all with reduced motion.
#include <gtest/gtest.h>

#include "engine/tween.h"
#include "platform/script/session.h"
#include "screens/GameScene.h"
#include "screens/GameFace.h"
#include "screens/Success.h"
#include "ui/Widgets.h"

namespace pt {

namespace {
// Seed 1, level 1: GOOD on (1,4) (2,3) (3,3) (3,2); (2,2) is not on it.
struct Play {
    ScriptSession s{Options{}};
    std::string out;
    void Run(const std::string& line) { ASSERT_TRUE(s.RunLine(line, 1, out)) << line << ": " << out; }
    GameObject* CellAt(int r, int c) { return GameScene::Inst->CellObject({r, c}); }
    Color Tile(int r, int c) { return CellAt(r, c)->Get<Image>()->sprite().color; }
    Rect Place(int r, int c) {
        s.engine().EnsureLayout();
        return CellAt(r, c)->rect()->rect;
    }
    void Wrong() {
        Run("press btn_1_4");
        Run("slide btn_2_3");
        Run("slide btn_2_2");
        Run("release");
    }
};
bool Same(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
}  // namespace

TEST(Motion, WrongTraceFlashesShakesAndSettles) {
    Play p;
    p.Run("load GameScene");
    p.Run("click Requests.btnOK");
    const Rect rest = p.Place(2, 2);
    const Rect neighbour = p.Place(1, 1);
    p.Wrong();
    p.Run("wait 0.0334");
    // Two frames in: the traced cells are reddened and off their place; others untouched.
    const Color mid = p.Tile(2, 2);
    EXPECT_GT(mid.r, look::kTileNormal.r + 60);
    EXPECT_FALSE(Same(p.Place(2, 2), rest));
    EXPECT_EQ(p.Tile(1, 1), look::kTileNormal);
    EXPECT_TRUE(Same(p.Place(1, 1), neighbour));
    p.Run("wait 0.2667");
    EXPECT_EQ(p.Tile(2, 2), look::kTileNormal);
    EXPECT_EQ(p.Tile(1, 4), look::kTileNormal);
    EXPECT_TRUE(Same(p.Place(2, 2), rest));
    // Nothing left to wake up for once the level's own start-up check is done.
    p.Run("wait 4");
    EXPECT_LT(p.s.engine().NextDueTime(), 0);
    EXPECT_FALSE(p.s.engine().needsRedraw());
}

TEST(Motion, RightTraceLightsTheWordAndThePanelRises) {
    Play p;
    p.Run("load GameScene");
    p.Run("click Requests.btnOK");
    const Rect rest = p.Place(1, 4);
    p.Run("trace good");
    // The first frame is the solved board itself.
    EXPECT_TRUE(Same(p.Place(1, 4), rest));
    EXPECT_EQ(p.Tile(1, 4), look::kTileSolved);
    p.Run("wait 0.1");
    // The wave is on the first letters: swollen, the letter greener than at rest.
    EXPECT_GT(p.Place(1, 4).w, rest.w);
    const Color letter = p.CellAt(1, 4)->GetInChildren<Text>()->color();
    EXPECT_GT(letter.g, look::kLetterTraced.g + 40);
    EXPECT_EQ(p.Tile(1, 4), look::kTileSolved);
    p.Run("wait 0.3");
    for (auto [r, c] : {std::pair{1, 4}, {2, 3}, {3, 3}, {3, 2}}) {
        EXPECT_EQ(p.Tile(r, c), look::kTileSolved);
        EXPECT_EQ(p.CellAt(r, c)->GetInChildren<Text>()->color(), look::kLetterTraced);
        EXPECT_EQ(p.CellAt(r, c)->rect()->scale.x, 1);
    }
    EXPECT_TRUE(Same(p.Place(1, 4), rest));
    p.Run("wait 2.1");
    Success* panel = GameFace::Inst->canvasSuccess->Get<Success>();
    ASSERT_TRUE(panel->gameObject->activeSelf());
    p.s.engine().EnsureLayout();
    const float risingY = panel->card->rect()->rect.y;
    p.Run("wait 0.3");
    p.s.engine().EnsureLayout();
    EXPECT_LT(risingY, panel->card->rect()->rect.y);
    EXPECT_EQ(panel->card->rect()->nudge.y, 0);
}

TEST(Motion, BoughtLetterTurnsOver) {
    Play p;
    p.Run("set LESSON_DONE 1");  // the lesson's hand would be a second motion
    p.Run("load GameScene");
    p.Run("click Requests.btnOK");
    p.Run("set TOTAL_COIN 100");
    p.Run("click GameFace.btnHint");
    p.Run("click Requests.btnOK");
    ASSERT_EQ(Tween::RunningNow().size(), 1u);
    // Find the turning cell: the one narrowed on the first frames.
    p.Run("wait 0.1");
    int narrowed = 0;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (p.CellAt(r, c)->rect()->scale.x < 1) ++narrowed;
    EXPECT_EQ(narrowed, 1);
    p.Run("wait 0.3");
    const auto hinted = GameScene::Inst->board()->RevealedCells();
    ASSERT_EQ(hinted.size(), 1u);
    EXPECT_EQ(p.Tile(hinted[0].row, hinted[0].col), look::kTileHint);
    EXPECT_EQ(p.CellAt(hinted[0].row, hinted[0].col)->rect()->scale.x, 1);
}

TEST(Motion, ReducedMotionChangesStatesOnly) {
    Play p;
    p.Run("set REDUCED_MOTION 1");
    p.Run("load GameScene");
    p.Run("click Requests.btnOK");
    const Rect rest = p.Place(2, 2);
    p.Wrong();
    EXPECT_TRUE(Tween::RunningNow().empty());
    EXPECT_EQ(p.Tile(2, 2), look::kTileNormal);
    EXPECT_TRUE(Same(p.Place(2, 2), rest));
    p.Run("trace good");
    EXPECT_TRUE(Tween::RunningNow().empty());
    EXPECT_EQ(p.Tile(1, 4), look::kTileSolved);
}

TEST(Tween, RunsFromZeroToOneOnTheClock) {
    Play p;
    p.Run("load GameScene");
    std::vector<float> seen;
    Tween::Start(GameScene::Inst->gameObject, "test", 0.1f, [&seen](float v) { seen.push_back(v); });
    p.Run("wait 0.5");
    ASSERT_GE(seen.size(), 6u);  // 0, five frames between, 1
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 1);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
    seen.clear();
    Tween::Start(GameScene::Inst->gameObject, "none", 0, [&seen](float v) { seen.push_back(v); });
    EXPECT_EQ(seen, std::vector<float>{1});
    EXPECT_TRUE(Tween::RunningNow().empty());
}

}  // namespace pt
