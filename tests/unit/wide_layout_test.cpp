// The layout on a screen wider than tall: the wide reference canvas and its placements,
// the board beside the HUD, panels inside the screen; upright screens as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/script/session.h"
#include "screens/GameFace.h"
#include "screens/GameScene.h"

namespace pt {

namespace {
std::unique_ptr<ScriptSession> SceneAt(int w, int h, const std::vector<std::string>& lines) {
    Options o;
    o.width = w;
    o.height = h;
    auto s = std::make_unique<ScriptSession>(o);
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(s->RunLine(lines[i], static_cast<long>(i + 1), out)) << out;
    s->engine().EnsureLayout();
    return s;
}

bool Inside(const Rect& r, const Rect& in) {
    constexpr float e = 0.01f;
    return r.x >= in.x - e && r.y >= in.y - e && r.x + r.w <= in.x + in.w + e && r.y + r.h <= in.y + in.h + e;
}

std::string Str(const Rect& r) {
    return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + "x" +
           std::to_string(r.h) + "]";
}
}  // namespace

TEST(WideLayout, AWidePlacementCountsOnlyWhereTheScreenIsWiderThanTall) {
    ScriptPlatform p(std::make_unique<MemoryStoreBackend>());
    Engine e(p);
    GameObject* o = e.CreateObject("Box");
    RectTransform* rt = o->Add<RectTransform>();
    rt->Place({0.5f, 0.5f}, {0, 0}, {100, 100});
    rt->PlaceWide({1, 0.5f}, {-50, 0}, {100, 100});
    GameObject* plain = e.CreateObject("Plain");
    plain->Add<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {100, 100});
    struct Case {
        int w, h;
        float scale;
        Rect box, plainBox;
    };
    const Case cases[] = {
        {750, 1334, 1, {325, 617, 100, 100}, {325, 617, 100, 100}},  // the reference, upright
        {1334, 750, 1, {1234, 325, 100, 100}, {617, 325, 100, 100}},  // the wide reference
        {844, 390, 0.52f, {792, 169, 52, 52}, {396, 169, 52, 52}},  // a phone held sideways: by its height
        {800, 800, 0.6f, {370, 370, 60, 60}, {370, 370, 60, 60}},  // square is upright
    };
    for (const Case& c : cases) {
        e.SetScreenNow({c.w, c.h, 160});
        e.EnsureLayout();
        EXPECT_NEAR(e.canvasScale(), c.scale, 1e-3f) << c.w << "x" << c.h;
        const Rect& r = rt->rect;
        const Rect& q = plain->rect()->rect;
        for (auto [got, want] : {std::pair{r, c.box}, std::pair{q, c.plainBox}}) {
            EXPECT_NEAR(got.x, want.x, 0.5f) << c.w << "x" << c.h << " " << Str(got);
            EXPECT_NEAR(got.y, want.y, 0.5f) << c.w << "x" << c.h << " " << Str(got);
            EXPECT_NEAR(got.w, want.w, 0.5f) << c.w << "x" << c.h << " " << Str(got);
        }
    }
}

TEST(WideLayout, UprightTheBoardAndHudStandWhereTheyDid) {
    const auto s = SceneAt(750, 1334, {"load GameScene"});
    const Rect board = GameScene::Inst->frPlayAsBoard->rect()->rect;
    EXPECT_FLOAT_EQ(board.x, 47);
    EXPECT_FLOAT_EQ(board.y, 240);
    EXPECT_FLOAT_EQ(board.w, 656);
    const Rect menu = GameFace::Inst->btnSettings->gameObject->rect()->rect;
    EXPECT_FLOAT_EQ(menu.x, 20);
    EXPECT_FLOAT_EQ(menu.y, 1334 - 85 - 48);
    EXPECT_FLOAT_EQ(menu.w, 150);
}

// Sideways on a phone, a wide desktop window, a landscape tablet: the board at the right,
// everything the HUD and the words show at its left, all of it and every panel on screen,
// and the HUD's buttons at least 44 pixels (at 160 dpi, CSS pixels) each way.
TEST(WideLayout, TheBoardStandsBesideTheHudAndEveryPanelFits) {
    struct Size {
        int w, h;
    };
    for (const Size& size : {Size{844, 390}, Size{1280, 720}, Size{800, 600}, Size{2400, 1080}}) {
        const std::string at = std::to_string(size.w) + "x" + std::to_string(size.h);
        const auto s = SceneAt(size.w, size.h, {"set LESSON_DONE 1", "load GameScene", "click Requests.btnClose"});
        const Rect screen{0, 0, static_cast<float>(size.w), static_cast<float>(size.h)};
        GameScene& gs = *GameScene::Inst;
        GameFace& face = *GameFace::Inst;
        const Rect board = gs.frPlayAsBoard->rect()->rect;
        EXPECT_TRUE(Inside(board, screen)) << at << " board " << Str(board);
        std::vector<GameObject*> beside{face.btnSettings->gameObject, face.btnHint->gameObject,
                                        face.txtGType->gameObject,    face.txtCoins->gameObject,
                                        gs.txtSrc->gameObject,        gs.txtSliding->gameObject,
                                        gs.txtLesson->gameObject};
        for (GameObject* o : beside) {
            const Rect r = o->rect()->rect;
            EXPECT_TRUE(Inside(r, screen)) << at << " " << o->name << " " << Str(r);
            EXPECT_LE(r.x + r.w, board.x) << at << " " << o->name << " reaches the board";
        }
        for (Button* b : {face.btnSettings, face.btnHint}) {
            const Rect r = b->gameObject->rect()->rect;
            EXPECT_GE(std::min(r.w, r.h), 44.f) << at << " " << b->gameObject->name << " " << Str(r);
        }
        for (GameObject* panel : {face.canvasSettings, face.canvasRequests, face.canvasSuccess}) {
            const Rect card = panel->FindChild("Card")->rect()->rect;
            EXPECT_TRUE(Inside(card, screen)) << at << " " << panel->name << " card " << Str(card);
        }
    }
}

}  // namespace pt
