// What the test ad network puts on screen, built from engine objects so that every
// front-end (script, window, browser) shows it without code of its own.
#pragma once

#include <functional>
#include <string>

#include "engine/engine.h"

namespace pt::ads {

// Above the game's panels: the banner strip, then the full-screen ads over it.
inline constexpr int kLayerTestBanner = 1000;
inline constexpr int kLayerTestAd = 1001;

// A full-screen test ad. It swallows every tap outside its own buttons, as a real one does.
class TestAd final : public Behaviour {
public:
    GameObject* btnClose = nullptr;
    GameObject* btnSkip = nullptr;
    Text* txtCountdown = nullptr;
    // Told when the object goes, whoever destroys it.
    Callback<void()> onDestroy;

    const char* ClassName() const override { return "TestAd"; }
    // Buttons only: the ad's texts are not the game's and stay out of the driver's dump.
    void Fields(FieldVisitor& v) override {
        v.Object("btnClose", btnClose);
        v.Object("btnSkip", btnSkip);
    }
    void OnDestroy() override;
};

// The banner strip along the bottom edge.
class TestBannerStrip final : public Behaviour {
public:
    Callback<void()> onDestroy;
    const char* ClassName() const override { return "TestBannerStrip"; }
    void OnDestroy() override;
};

// Builds a persistent full-screen ad; the buttons call onClose / onSkip when tapped.
TestAd* MakeTestAd(Engine& e, const std::string& heading, const std::string& detail, bool closable, bool skippable,
                   Callback<void()> onClose, Callback<void()> onSkip);

// Builds the persistent banner strip, inactive until shown.
TestBannerStrip* MakeTestBannerStrip(Engine& e);
// Sizes the strip for the current screen: a smart banner's height (32, 50 or 90 dp).
void FitBannerStrip(Engine& e, GameObject* strip);

}  // namespace pt::ads
