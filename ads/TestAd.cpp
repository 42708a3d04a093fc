/*
 * Builds the on-screen objects of the test ads: a modal full-screen card with countdown, close and
 * skip buttons, and a strip along the bottom for the banner. The caller supplies what the buttons
 * do and keeps the returned component, setting its onDestroy to hear when the object goes. Both
 * roots are marked to survive scene loads. FitBannerStrip can be called again whenever the screen
 * has changed.
 */
#include "ads/TestAd.h"

#include <cmath>
#include <utility>

#include "scenes/Scenes.h"

namespace pt::ads {

namespace {

constexpr Color kBackdrop{12, 14, 24, 255};
constexpr Color kStrip{250, 246, 228, 255};
constexpr Color kStripText{60, 52, 20, 255};
constexpr Color kTag{255, 196, 40, 255};

// The RectTransform is added at once because the callers position the node through rect() straight
// away. A null parent makes a root object.
GameObject* Node(Engine& e, GameObject* parent, const char* name) {
    GameObject* o = e.CreateObject(name, parent);
    o->Add<RectTransform>();
    return o;
}

Text* Label(Engine& e, GameObject* parent, const char* name, Vec2 centre, Vec2 size, const std::string& text,
            float fontSize, Color color, bool bold) {
    GameObject* o = Node(e, parent, name);
    o->rect()->Place({0.5f, 0.5f}, centre, size);
    Text* t = o->Add<Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->bold = bold;
    t->SetColor(color);
    return t;
}

// The image is the tap target; the label is a child stretched over it and is not set as a target
// itself.
GameObject* AdButton(Engine& e, GameObject* parent, const char* name, Vec2 anchor, Vec2 centre, Vec2 size,
                     const std::string& label, Color fill, std::function<void()> onTap) {
    GameObject* o = Node(e, parent, name);
    o->rect()->Place(anchor, centre, size);
    Image* img = o->Add<Image>();
    img->SetSprite(Sprite{"test-ad-button", fill, size.y * 0.3f, {}, 0});
    img->raycastTarget = true;
    o->Add<Button>()->AddListener(std::move(onTap));
    GameObject* lab = Node(e, o, "Label");
    lab->rect()->Stretch();
    Text* t = lab->Add<Text>();
    t->SetText(label);
    t->fontSize = 40;
    t->bold = true;
    t->wrap = false;
    t->SetColor(look::kTextLight);
    return o;
}

}  // namespace

void TestAd::OnDestroy() {
    // Moving the callback out first means it runs at most once, and it stays alive while it runs
    // even if it clears or replaces onDestroy.
    if (auto f = std::move(onDestroy)) f();
}

void TestBannerStrip::OnDestroy() {
    if (auto f = std::move(onDestroy)) f();
}

// Both buttons are built whatever the flags say, and the unwanted one is switched off, so btnClose
// and btnSkip are valid for any ad.
TestAd* MakeTestAd(Engine& e, const std::string& heading, const std::string& detail, bool closable, bool skippable,
                   std::function<void()> onClose, std::function<void()> onSkip) {
    GameObject* root = Node(e, nullptr, "TestAd");
    root->rect()->Stretch();
    root->layer = kLayerTestAd;
    Image* back = root->Add<Image>();
    back->SetSprite(Sprite{"test-ad", kBackdrop, 0, {}, 0});
    back->raycastTarget = true;  // modal: taps stop here
    e.DontDestroyOnLoad(root);
    TestAd* ad = root->Add<TestAd>();

    GameObject* card = Node(e, root, "Card");
    card->rect()->Place({0.5f, 0.5f}, {0, 60}, {640, 640});
    card->Add<Image>()->SetSprite(Sprite{"test-ad-card", look::kCard, 36, kTag, 8});
    Label(e, card, "Tag", {0, 230}, {300, 70}, "TEST AD", 44, look::kAccent, true);
    Label(e, card, "Heading", {0, 110}, {560, 100}, heading, 56, look::kCardText, true);
    Label(e, card, "Detail", {0, -20}, {560, 120}, detail, 32, look::kSecondary, false);
    // Starts empty; the network writes the remaining seconds through this pointer.
    ad->txtCountdown = Label(e, card, "Countdown", {0, -180}, {560, 90}, "", 40, look::kCardText, true);

    // Anchored to the top right corner: a centre 80 in and a size of 104 leave a margin of 28 to
    // both edges.
    ad->btnClose = AdButton(e, root, "btnClose", {1, 1}, {-80, -80}, {104, 104}, "X", look::kSecondary,
                            std::move(onClose));
    ad->btnClose->SetActive(closable);
    // Anchored to the bottom centre: a centre at 170 and a height of 110 span 115 to 225 above the
    // edge.
    ad->btnSkip = AdButton(e, root, "btnSkip", {0.5f, 0}, {0, 170}, {360, 110}, "SKIP", look::kSecondary,
                           std::move(onSkip));
    ad->btnSkip->SetActive(skippable);
    e.MarkLayoutDirty();
    return ad;
}

TestBannerStrip* MakeTestBannerStrip(Engine& e) {
    GameObject* root = Node(e, nullptr, "TestBanner");
    root->layer = kLayerTestBanner;
    Image* img = root->Add<Image>();
    img->SetSprite(Sprite{"test-banner", kStrip, 0, kTag, 3});
    img->raycastTarget = true;  // a tap on a banner is the banner's, not the game's
    e.DontDestroyOnLoad(root);
    TestBannerStrip* strip = root->Add<TestBannerStrip>();
    GameObject* lab = Node(e, root, "Label");
    lab->rect()->Stretch(16, 4, 16, 4);
    Text* t = lab->Add<Text>();
    t->SetText("TEST AD  -  banner");
    t->fontSize = 30;
    t->bold = true;
    t->wrap = false;
    t->SetColor(kStripText);
    // Starts hidden; the network activates the strip once a banner is both loaded and shown.
    root->SetActive(false);
    FitBannerStrip(e, root);
    return strip;
}

// Sets the strip's height in three steps by screen height in density-independent pixels, where 160
// dpi makes one such unit one pixel. A screen 1920 pixels high at 480 dpi is 640 units high, so
// the banner is 50 units, or 150 pixels. An unknown dpi of 0 is taken as 160.
void FitBannerStrip(Engine& e, GameObject* strip) {
    const Screen& s = e.screen();
    const float dpi = s.dpi > 0 ? s.dpi : 160.f;
    const float heightDp = static_cast<float>(s.height) * 160.f / dpi;
    const float bannerDp = heightDp <= 400 ? 32.f : heightDp <= 720 ? 50.f : 90.f;
    const float px = bannerDp * dpi / 160.f;
    // Offsets are reference pixels; the layout pass scales them by the canvas scale.
    const float W = static_cast<float>(s.width), H = static_cast<float>(s.height);
    // Geometric mean of the width and height ratios. With a scale of 1.5, the 150 pixels above
    // become an offset of 100.
    float scale = std::sqrt((W / Engine::kRefWidth) * (H / Engine::kRefHeight));
    // Written as a negation so that NaN is caught along with zero; the division below needs a
    // positive scale.
    if (!(scale > 0)) scale = 1;
    RectTransform* rt = strip->rect();
    rt->anchorMin = {0, 0};
    // Full width, with both anchors on the bottom edge, so offsetMax.y alone is the height.
    rt->anchorMax = {1, 0};
    rt->offsetMin = {0, 0};
    rt->offsetMax = {0, px / scale};
    e.MarkLayoutDirty();
}

}  // namespace pt::ads
