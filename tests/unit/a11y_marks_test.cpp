// What a screen reader is told of each screen: one title heading per screen, one heading
// per panel that takes every tap (so the page can name its dialog), the settings' groups a
// level below, and the title's tiles as one word.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/standin/TestAd.h"
#include "platform/script/session.h"

namespace pt {

namespace {

void Walk(const GameObject& o, std::vector<const GameObject*>& out) {
    out.push_back(&o);
    for (const auto& ch : o.children) Walk(*ch, out);
}

std::vector<const GameObject*> Marked(const GameObject& root, A11y mark) {
    std::vector<const GameObject*> all, out;
    Walk(root, all);
    for (const GameObject* o : all)
        if (o->a11y == mark) out.push_back(o);
    return out;
}

std::vector<const GameObject*> MarkedInScene(Engine& e, A11y mark) {
    std::vector<const GameObject*> out;
    for (const auto& r : e.roots())
        for (const GameObject* o : Marked(*r, mark)) out.push_back(o);
    return out;
}

// A layer stretched over its parent whose image takes every tap: a panel's dim.
bool IsPanel(const GameObject& o) {
    const Image* img = o.Get<Image>();
    const RectTransform* rt = o.rect();
    return img && img->raycastTarget && rt && rt->anchorMin.x == 0 && rt->anchorMin.y == 0 && rt->anchorMax.x == 1 &&
           rt->anchorMax.y == 1 && o.parent;
}

std::string TextOf(const GameObject& o) {
    const Text* t = o.Get<Text>();
    return t ? t->text() : std::string();
}

std::unique_ptr<ScriptSession> Loaded(const char* scene) {
    auto s = std::make_unique<ScriptSession>(Options{});
    std::string out;
    s->RunLine(std::string("load ") + scene, 1, out);
    return s;
}

}  // namespace

TEST(A11yMarks, EachScreenHasOneTitleHeadingAndEachPanelOneOfItsOwn) {
    const struct {
        const char* scene;
        std::string title;  // empty: any text, the level's
        size_t panels;  // at least
    } cases[] = {{"StartScene", "PAIRTRACE", 0}, {"HomeScene", "CHOOSE A GAME", 2}, {"GameScene", "", 3}};
    for (const auto& c : cases) {
        const auto s = Loaded(c.scene);
        Engine& e = s->engine();
        ASSERT_EQ(std::string(e.currentScene()), c.scene);
        const std::vector<const GameObject*> h1 = MarkedInScene(e, A11y::Heading1);
        ASSERT_EQ(h1.size(), 1u) << c.scene;
        EXPECT_NE(h1[0]->Get<Text>(), nullptr) << c.scene;
        if (!c.title.empty()) {
            EXPECT_EQ(TextOf(*h1[0]), c.title) << c.scene;
        }
        size_t panels = 0;
        for (const auto& r : e.roots()) {
            std::vector<const GameObject*> all;
            Walk(*r, all);
            for (const GameObject* o : all) {
                if (!IsPanel(*o)) continue;
                ++panels;
                const std::vector<const GameObject*> h2 = Marked(*o, A11y::Heading2);
                EXPECT_EQ(h2.size(), 1u) << c.scene << ": panel " << o->name;
                EXPECT_TRUE(Marked(*o, A11y::Heading1).empty()) << o->name << " holds the screen's title";
            }
        }
        EXPECT_GE(panels, c.panels) << c.scene;  // the panels are found; a new one needs its heading too
    }
}

TEST(A11yMarks, TheSettingsGroupsAreHeadingsUnderThePanels) {
    const auto s = Loaded("GameScene");
    std::vector<std::string> groups;
    for (const GameObject* o : MarkedInScene(s->engine(), A11y::Heading3)) groups.push_back(TextOf(*o));
    EXPECT_EQ(groups, (std::vector<std::string>{"PLAY", "SOUND AND MOTION", "PROGRESS", "ABOUT", "STATISTICS"}));
}

TEST(A11yMarks, TheTitleTilesAreOneWord) {
    const auto s = Loaded("StartScene");
    const std::vector<const GameObject*> words = MarkedInScene(s->engine(), A11y::Word);
    ASSERT_EQ(words.size(), 1u);
    std::vector<const GameObject*> under;
    Walk(*words[0], under);
    std::string word;
    for (const GameObject* o : under) word += TextOf(*o);
    EXPECT_EQ(word, "GOOD");
}

TEST(A11yMarks, ATestAdIsNamedByItsHeading) {
    const auto s = Loaded("GameScene");
    ads::TestAd* ad = ads::MakeTestAd(
        s->engine(), "Interstitial", "A full-screen ad", true, false, [] {}, [] {});
    const std::vector<const GameObject*> h2 = Marked(*ad->gameObject, A11y::Heading2);
    ASSERT_EQ(h2.size(), 1u);
    EXPECT_EQ(TextOf(*h2[0]), "Interstitial");
}

}  // namespace pt
