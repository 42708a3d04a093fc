// Initialises the first network and keeps one banner at the bottom of the screen.
#pragma once

#include <memory>
#include <string>

#include "ads/sdk.h"
#include "engine/object.h"

namespace pt {

class AdmobBanner final : public Behaviour {
public:
    static AdmobBanner* Inst;
    static const std::string kAdUnitId;

    std::shared_ptr<ads::BannerView> bannerView;

    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    const char* ClassName() const override { return "AdmobBanner"; }

private:
    void OnAdsInitialized(ads::InitializationStatus status);
    void LoadAndHideBanner();
    void CreateBanner();
};

}  // namespace pt
