/*
 * Builds the two things the test ads put on screen, a full-screen ad and a banner strip, each
 * under its own root object that survives scene loads. The make functions return the behaviour on
 * that root, through which the caller reaches the buttons and countdown text and sets the
 * onDestroy hook. Destroying the root fires that hook, which lets the holder drop its pointer. The
 * strip is sized separately, so it can be fitted again whenever the screen changes.
 */
#include "ads/standin/TestAd.h"

#include <cmath>
#include <utility>

#include "ui/Widgets.h"

namespace pt::ads {

namespace {

constexpr Color kBackdrop{12, 14, 24, 255};
constexpr Color kStrip{250, 246, 228, 255};
constexpr Color kStripText{60, 52, 20, 255};
constexpr Color kTag{255, 196, 40, 255};

GameObject* AdButton(Engine& e, GameObject* parent, const char* name, Vec2 anchor, Vec2 centre, Vec2 size,
                     const std::string& label, Callback<void()> onTap) {
    Button* b = ui::MakeButton(e, parent, name, centre, size, label, look::kSecondary, 40, look::kTextLight, anchor);
    b->AddListener(std::move(onTap));
    b->cancel = true;  // Escape closes or skips the ad, as its one button does
    return b->gameObject;
}

}  // namespace

void TestAd::OnDestroy() {
    // Moving the hook into a local keeps it alive while it runs, even if it clears or replaces the
    // member. An unset hook is skipped.
    if (auto f = std::move(onDestroy)) f();
}

void TestBannerStrip::OnDestroy() {
    if (auto f = std::move(onDestroy)) f();
}

TestAd* MakeTestAd(Engine& e, const std::string& heading, const std::string& detail, bool closable, bool skippable,
                   Callback<void()> onClose, Callback<void()> onSkip) {
    GameObject* root = ui::Stretched(e, nullptr, "TestAd");
    root->layer = kLayerTestAd;
    Image* back = root->Add<Image>();
    back->SetSprite(Sprite{"test-ad", kBackdrop, 0, {}, 0});
    back->raycastTarget = true;  // modal: taps stop here
    e.DontDestroyOnLoad(root);
    TestAd* ad = root->Add<TestAd>();

    GameObject* card = ui::Placed(e, root, "Card", {0, 60}, {640, 640});
    ui::Wide(card, {0, 50}, {860, 560});  // clear of SKIP at the foot and the X at the top
    card->Add<Image>()->SetSprite(Sprite{"test-ad-card", look::kCard, 36, kTag, 8});
    ui::Label(e, card, "Tag", {0, 230}, {300, 70}, "TEST AD", 44, look::kAccent, true);
    ui::Heading(ui::Label(e, card, "Heading", {0, 110}, {560, 100}, heading, 56, look::kCardText, true), 2);
    ui::Label(e, card, "Detail", {0, -20}, {560, 120}, detail, 32, look::kSecondary, false);
    // Starts empty; whoever opens the ad writes the remaining seconds through this pointer.
    ad->txtCountdown = ui::Label(e, card, "Countdown", {0, -180}, {560, 90}, "", 40, look::kCardText, true);

    ad->btnClose = AdButton(e, root, "btnClose", {1, 1}, {-80, -80}, {104, 104}, "X", std::move(onClose));
    ad->btnClose->Get<Button>()->label = "Close ad";  // what a screen reader calls the X
    // Both buttons are built whatever the flags say and merely switched off, so btnClose and
    // btnSkip are non-null and can be switched on later.
    ad->btnClose->SetActive(closable);
    ad->btnSkip = AdButton(e, root, "btnSkip", {0.5f, 0}, {0, 170}, {360, 110}, "SKIP", std::move(onSkip));
    ui::Wide(ad->btnSkip, {-230, 80}, {360, 110}, {1, 0});
    ad->btnSkip->SetActive(skippable);
    e.MarkLayoutDirty();
    return ad;
}

TestBannerStrip* MakeTestBannerStrip(Engine& e) {
    GameObject* root = ui::Node(e, nullptr, "TestBanner");
    root->layer = kLayerTestBanner;
    Image* img = root->Add<Image>();
    img->SetSprite(Sprite{"test-banner", kStrip, 0, kTag, 3});
    img->raycastTarget = true;  // a tap on a banner is the banner's, not the game's
    e.DontDestroyOnLoad(root);
    TestBannerStrip* strip = root->Add<TestBannerStrip>();
    GameObject* lab = ui::Node(e, root, "Label");
    lab->rect()->Stretch(16, 4, 16, 4);
    Text* t = lab->Add<Text>();
    t->SetText("TEST AD  -  banner");
    t->fontSize = 30;
    t->bold = true;
    t->wrap = false;
    t->SetColor(kStripText);
    // Built switched off, so the strip does not flash up before a banner is both visible and
    // loaded.
    root->SetActive(false);
    FitBannerStrip(e, root);
    return strip;
}

// Works out the height in dp, then turns it into reference pixels. A screen 1920 pixels high at
// 480 dpi is 640 dp, which picks 50 dp; that is 150 pixels, or 100 reference pixels at a canvas
// scale of 1.5. The limits are inclusive: exactly 400 dp still gives 32, and exactly 720 gives 50.
void FitBannerStrip(Engine& e, GameObject* strip) {
    const Screen& s = e.screen();
    // An unknown dpi of 0 would divide by zero below; 160 makes one dp equal one pixel.
    const float dpi = s.dpi > 0 ? s.dpi : 160.f;
    const float heightDp = static_cast<float>(s.height) * 160.f / dpi;
    const float bannerDp = heightDp <= 400 ? 32.f : heightDp <= 720 ? 50.f : 90.f;
    const float px = bannerDp * dpi / 160.f;
    // Offsets are reference pixels; the layout pass scales them by the canvas scale.
    const float scale = Engine::CanvasScaleFor(s);
    RectTransform* rt = strip->rect();
    // Anchored to both bottom corners with no side offsets, the strip spans the full width, and
    // the top offset alone sets its height.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0};
    rt->offsetMin = {0, 0};
    rt->offsetMax = {0, px / scale};
    e.MarkLayoutDirty();
}

}  // namespace pt::ads
