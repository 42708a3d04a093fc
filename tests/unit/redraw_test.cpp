// Partial redraws: a change dirties only what it touches, and a front-end that keeps its
// frame is asked to redraw only there.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/script/script_platform.h"

namespace pt {
namespace {

// The headless front-end, keeping its frame and recording the clips and what is drawn.
class KeepingPlatform final : public ScriptPlatform {
public:
    KeepingPlatform() : ScriptPlatform(std::make_unique<MemoryStoreBackend>()) {}
    // Read from a plain field, so a test can switch frame keeping off after the first frame has
    // been drawn.
    bool KeepsFrame() const override { return keeps; }
    void SetClip(const Rect* r) override {
        // A null rectangle is not recorded, so clips holds one entry for each area drawn under a
        // clip and stays empty when a whole frame is drawn.
        if (r) clips.push_back(*r);
    }
    void BeginFrame(Color) override { ++begins; }
    void FillRoundRect(const Rect& r, float, Color) override { fills.push_back(r); }
    void DrawTextLine(Vec2, const std::string& s, float, Color, bool) override { texts.push_back(s); }
    // Forgets what was recorded but leaves keeps alone, since that is a setting and not a record.
    void Reset() {
        clips.clear();
        fills.clear();
        texts.clear();
        begins = 0;
    }
    bool keeps = true;
    std::vector<Rect> clips, fills;
    std::vector<std::string> texts;
    int begins = 0;
};

// Shared edges count as inside, so a rectangle is inside itself.
bool Inside(const Rect& in, const Rect& out) {
    return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h;
}
// The comparisons are strict, so rectangles that only share an edge do not meet.
bool Meet(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A scene of three lettered tiles in a row over a stretched background, already drawn once. The
// engine is built on a reference to the platform, so platform has to be declared first: members
// are constructed in that order and destroyed in reverse.
struct Board {
    KeepingPlatform platform;
    Engine engine{platform};
    GameObject* back = nullptr;
    std::vector<GameObject*> tiles;
    std::vector<Text*> letters;
    Board() {
        back = engine.CreateObject("back");
        back->Add<RectTransform>()->Stretch();
        back->Add<Image>()->SetSprite(Sprite{"back", {10, 10, 10, 255}, 0, {}, 0});
        for (int i = 0; i < 3; ++i) {
            GameObject* t = engine.CreateObject("tile", back);
            // The centres are 250 apart and the tiles 120 wide, which leaves gaps of 130. That
            // room is what lets the tests expect one tile's redraw to miss its neighbours.
            t->Add<RectTransform>()->Place({0.5f, 0.5f}, {-250.f + 250.f * static_cast<float>(i), 0}, {120, 120});
            t->Add<Image>()->SetSprite(Sprite{"tile", {40, 60, 100, 255}, 12, {}, 0});
            Text* l = t->Add<Text>();
            l->SetText(std::string(1, static_cast<char>('A' + i)));
            tiles.push_back(t);
            letters.push_back(l);
        }
        // The first frame is drawn here and its records dropped, so a test sees only the drawing
        // its own change causes.
        engine.Render();
        platform.Reset();
    }
};

TEST(Redraw, FirstFrameAndLayoutChangesAreWhole) {
    Board b;
    EXPECT_TRUE(b.engine.lastRedraw().full);
    // The tile moves by only 10 units, yet any change of placement counts as a change of layout
    // and redraws everything.
    b.tiles[0]->rect()->Place({0.5f, 0.5f}, {-250, 10}, {120, 120});
    b.engine.Render();
    EXPECT_TRUE(b.engine.lastRedraw().full);
    EXPECT_TRUE(b.platform.clips.empty());
    b.platform.Reset();
    b.engine.SetScreenNow({600, 900, 160});
    b.engine.Render();
    EXPECT_TRUE(b.engine.lastRedraw().full);
}

TEST(Redraw, ATextChangeDirtiesOnlyItsTile) {
    Board b;
    b.letters[1]->SetText("Z");
    ASSERT_TRUE(b.engine.needsRedraw());
    b.engine.Render();
    const auto& r = b.engine.lastRedraw();
    ASSERT_FALSE(r.full);
    ASSERT_EQ(b.platform.clips.size(), 1u);
    const Rect clip = b.platform.clips[0];
    const Rect mid = b.tiles[1]->rect()->ScreenRect();
    // The clip covers the letter but meets neither neighbour.
    EXPECT_TRUE(Meet(clip, mid));
    EXPECT_FALSE(Meet(clip, b.tiles[0]->rect()->ScreenRect()));
    EXPECT_FALSE(Meet(clip, b.tiles[2]->rect()->ScreenRect()));
    // Drawn again: the background (under everything) and the middle tile; no other letter.
    ASSERT_EQ(b.platform.texts.size(), 1u);
    EXPECT_EQ(b.platform.texts[0], "Z");
    EXPECT_EQ(b.platform.fills.size(), 2u);
    // BeginFrame is called once for each redrawn area, so one area means one call.
    EXPECT_EQ(b.platform.begins, 1);
}

TEST(Redraw, ALongerTextAlsoClearsWhereTheOldOneWas) {
    Board b;
    b.letters[1]->SetText("A LONG WORD");
    b.engine.Render();
    // Copied now because the next Render replaces what lastRedraw reports.
    const Rect wide = b.engine.lastRedraw().area;
    b.platform.Reset();
    b.letters[1]->SetText("B");
    b.engine.Render();
    // The old, wider text's pixels must go: the redraw covers them.
    EXPECT_TRUE(Inside(wide, b.engine.lastRedraw().area));
}

TEST(Redraw, HidingATileRedrawsWhereItWas) {
    Board b;
    // Taken while the tile is still showing, since this is the place that has to be painted over
    // once it is hidden.
    const Rect was = b.engine.DrawnBounds(b.tiles[2]);
    b.tiles[2]->SetActive(false);
    b.engine.Render();
    ASSERT_FALSE(b.engine.lastRedraw().full);
    EXPECT_TRUE(Inside(was, b.engine.lastRedraw().area));
    for (const auto& t : b.platform.texts) EXPECT_NE(t, "C");
    b.platform.Reset();
    b.tiles[2]->SetActive(true);
    b.engine.Render();
    // Showing the tile again draws its letter and leaves A and B alone, so this too is a partial
    // redraw.
    ASSERT_EQ(b.platform.texts.size(), 1u);
    EXPECT_EQ(b.platform.texts[0], "C");
}

TEST(Redraw, FarApartChangesAreSeparateAreas) {
    Board b;
    b.letters[0]->SetColor({255, 0, 0, 255});
    b.letters[2]->SetColor({255, 0, 0, 255});
    b.engine.Render();
    EXPECT_EQ(b.engine.lastRedraw().areas, 2);
    ASSERT_EQ(b.platform.clips.size(), 2u);
    // The untouched middle tile lies between the two changes. A single rectangle around both would
    // cover it, so missing it shows that the areas were kept apart.
    EXPECT_FALSE(Meet(b.platform.clips[0], b.tiles[1]->rect()->ScreenRect()));
    EXPECT_FALSE(Meet(b.platform.clips[1], b.tiles[1]->rect()->ScreenRect()));
    EXPECT_EQ(b.platform.begins, 2);
}

TEST(Redraw, ALineRedrawsAlongItself) {
    Board b;
    GameObject* seg = b.engine.CreateObject("segment", b.back);
    LineRenderer* lr = seg->Add<LineRenderer>();
    lr->SetWidths(0.2f, 0.2f);
    b.engine.Render();  // a new object: whole frame
    b.platform.Reset();
    const Camera& cam = b.engine.camera();
    const Screen& s = b.engine.screen();
    // The tile centres are in screen pixels while the line takes world positions, so each end goes
    // through the camera before it is set.
    const Vec2 a = b.tiles[0]->rect()->ScreenRect().Centre(), c = b.tiles[1]->rect()->ScreenRect().Centre();
    lr->SetPositionCount(2);
    const Vec3 wa = cam.ScreenToWorldPoint({a.x, a.y, 0}, s), wc = cam.ScreenToWorldPoint({c.x, c.y, 0}, s);
    lr->SetPosition(0, wa);
    lr->SetPosition(1, wc);
    b.engine.Render();
    ASSERT_FALSE(b.engine.lastRedraw().full);
    const Rect area = b.engine.lastRedraw().area;
    // The area must reach at least 10 pixels past both centres, because the line has thickness and
    // its ends stick out beyond the points.
    EXPECT_TRUE(area.x <= a.x - 10 && area.x + area.w >= c.x + 10);
    EXPECT_FALSE(Meet(area, b.tiles[2]->rect()->ScreenRect()));
}

TEST(Redraw, NothingChangedDrawsNothing) {
    Board b;
    // Compared with the count after Render, to show that a call with nothing to draw is not
    // counted as a frame.
    const auto frames = b.engine.framesDrawn();
    b.letters[0]->SetText("A");  // the same text
    EXPECT_FALSE(b.engine.needsRedraw());
    b.engine.Render();
    EXPECT_EQ(b.platform.begins, 0);
    EXPECT_EQ(b.engine.framesDrawn(), frames);
}

TEST(Redraw, FrontEndsThatDoNotKeepFramesGetWholeOnes) {
    Board b;
    // Turned off only after the first frame, so the whole redraw below comes from the front-end
    // not keeping its picture and not from the scene being new.
    b.platform.keeps = false;
    b.letters[1]->SetText("Z");
    b.engine.Render();
    EXPECT_TRUE(b.engine.lastRedraw().full);
    EXPECT_TRUE(b.platform.clips.empty());
    EXPECT_EQ(b.platform.texts.size(), 3u);
}

}  // namespace
}  // namespace pt
