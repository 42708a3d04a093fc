// The dialogs' texts fit at every screen size: the request dialog's title beside its
// close button, the level-complete panel's meanings in their box.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/text_util.h"
#include "platform/levels.h"
#include "platform/script/session.h"
#include "screens/GameScene.h"
#include "screens/GameFace.h"
#include "screens/Requests.h"
#include "screens/Success.h"

namespace pt {

namespace {
// Screen sizes the layout supports: phones, tablets, a narrow and a wide window.
struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{360, 640}, {450, 800}, {750, 1334}, {1080, 1920}, {320, 480}, {1440, 1600}, {800, 600}};

// The puzzle screen on a screen of `size`.
std::unique_ptr<ScriptSession> PuzzleAt(const Size& size) {
    Options o;
    o.width = size.w;
    o.height = size.h;
    auto s = std::make_unique<ScriptSession>(o);
    std::string out;
    s->RunLine("load GameScene", 1, out);
    return s;
}
}  // namespace

TEST(DialogLayout, TitlesFitBesideTheCloseButton) {
    const char* titles[] = {"NEED HELP ?", "NOT ENOUGH COIN!", "WANT MORE COIN ?", "ANTONYM", "HOMOPHONE", "SYNONYM"};
    for (const Size& size : kSizes) {
        const auto s = PuzzleAt(size);
        ASSERT_NE(GameFace::Inst, nullptr);
        Requests* r = GameFace::Inst->canvasRequests->Get<Requests>();
        Engine& e = s->engine();
        for (const char* title : titles) {
            r->ShowRequest(title, "");
            e.EnsureLayout();
            const Rect box = r->txtTitle->gameObject->rect()->rect;
            const Rect close = r->btnClose->gameObject->rect()->rect;
            // The box itself leaves the button alone, whatever font draws in it ...
            EXPECT_LE(box.x + box.w, close.x) << size.w << "x" << size.h;
            // ... and the title, as laid out, stays inside its box.
            const Engine::TextLayout tl = e.LayOutText(*r->txtTitle, box);
            ASSERT_EQ(tl.lines.size(), 1u) << title;
            const float width = s->platform().MeasureText(tl.lines[0], tl.size, r->txtTitle->bold);
            EXPECT_LE(width, box.w + 0.01f) << title << " at " << size.w << "x" << size.h;
        }
    }
}

// Every shipped meaning, as the level-complete panel shows it, fits its box and stays
// readable at every screen size the game supports.
TEST(DialogLayout, MeaningsFitThePanel) {
    const GameCatalog catalog = BuiltInCatalog();
    for (const Size& size : kSizes) {
        const auto s = PuzzleAt(size);
        Success* panel = GameFace::Inst->canvasSuccess->Get<Success>();
        Engine& e = s->engine();
        e.EnsureLayout();
        const Rect box = panel->txtMeaning->gameObject->rect()->rect;
        const float base = panel->txtMeaning->fontSize * e.canvasScale();
        size_t shown = 0;
        for (const TextAsset& m : catalog.meanings)
            for (const std::string& line : Split(m.text, '\n')) {
                const std::vector<std::string> f = Split(line, '\t');
                if (line.empty() || line[0] == '#' || f.size() != 3) continue;
                const size_t dash = f[0].find('-');
                ASSERT_NE(dash, std::string::npos) << line;
                panel->txtMeaning->SetText(
                    GameScene::MeaningText(f[0].substr(0, dash), f[0].substr(dash + 1), f[1], f[2]));
                const Engine::TextLayout tl = e.LayOutText(*panel->txtMeaning, box);
                float widest = 0;
                for (const std::string& l : tl.lines)
                    widest = std::max(widest, s->platform().MeasureText(l, tl.size, false));
                ASSERT_LE(widest, box.w + 0.01f) << f[0] << " at " << size.w << "x" << size.h;
                ASSERT_LE(static_cast<float>(tl.lines.size()) * tl.size * 1.25f, box.h + 0.01f) << f[0];
                ASSERT_GE(tl.size, base * 0.6f) << f[0] << " shrinks too far at " << size.w << "x" << size.h;
                ++shown;
            }
        EXPECT_GT(shown, 900u);
    }
}

}  // namespace pt

namespace pt {

namespace {
// The headless platform, counting the text it is asked to measure.
struct CountingPlatform : ScriptPlatform {
    CountingPlatform() : ScriptPlatform(std::make_unique<MemoryStoreBackend>()) {}
    float MeasureText(const std::string& utf8, float size, bool bold) override {
        measured += utf8.size();
        return ScriptPlatform::MeasureText(utf8, size, bold);
    }
    unsigned long long measured = 0;
};
}  // namespace

TEST(TextLayout, ALongTextCostsWhatItsBoxShowsAndIsClippedToIt) {
    // A meaning of many words in the panel's box: the layout gives up a size as soon as
    // the lines pass the box, and at the smallest size keeps only what fits.
    CountingPlatform p;
    Engine e(p);
    e.SetScreenNow({750, 1334, 160});
    GameObject* o = e.CreateObject("Text");
    Text* t = o->Add<Text>();
    t->fontSize = 30;
    const Rect box{0, 0, 540, 160};
    auto layOut = [&](size_t words) {
        std::string text;
        for (size_t i = 0; i < words; ++i) text += (i ? " " : "") + std::string("word");
        t->SetText(text);
        p.measured = 0;
        const Engine::TextLayout tl = e.LayOutText(*t, box);
        EXPECT_LE(static_cast<float>(tl.lines.size()) * tl.size * 1.25f, box.h + 0.01f) << words << " words";
        return p.measured;
    };
    const unsigned long long some = layOut(2000), many = layOut(200000);
    EXPECT_GT(some, 0u);
    EXPECT_LT(many, some * 2) << "bytes measured: " << some << " for 2,000 words, " << many << " for 200,000";
    // A text that fits is laid out whole, as before.
    t->SetText("short words here");
    EXPECT_EQ(e.LayOutText(*t, box).lines, (std::vector<std::string>{"short words here"}));
}

TEST(TextLayout, LinesOfTheirOwnShrinkToFitWhenTheLastOnePassesTheBox) {
    // The statistics: six short lines where five fit at the set size. The sixth must not be
    // cut off while a smaller size shows them all.
    ScriptPlatform p(std::make_unique<MemoryStoreBackend>());
    Engine e(p);
    e.SetScreenNow({750, 1334, 160});
    Text* t = e.CreateObject("Text")->Add<Text>();
    t->fontSize = 26;
    const Rect box{0, 0, 540, 170};  // 5 lines of 26 * 1.25
    for (int n : {5, 6, 7}) {
        std::string text;
        for (int i = 0; i < n; ++i) text += (i ? "\n" : "") + std::string("LINE ") + std::to_string(i);
        t->SetText(text);
        const Engine::TextLayout tl = e.LayOutText(*t, box);
        ASSERT_EQ(tl.lines.size(), static_cast<size_t>(n)) << n << " lines";
        EXPECT_EQ(tl.lines.back(), "LINE " + std::to_string(n - 1));
        EXPECT_LE(static_cast<float>(n) * tl.size * 1.25f, box.h + 0.01f) << n << " lines";
        if (n == 5) EXPECT_FLOAT_EQ(tl.size, 26.f) << "five lines fit as they are";
    }
}

}  // namespace pt
