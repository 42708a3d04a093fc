/*
 * Brings up the first network, then creates a banner and hides it until AdRouting::ShowBanner asks
 * for it. Start begins the initialisation; its completion hops to the main thread, where
 * LoadAndHideBanner builds the view. The view's events are posted to the main loop and end as log
 * lines.
 */
#include "ads/AdmobBanner.h"

#include "core/SingleInstance.h"
#include "engine/engine.h"

namespace pt {

AdmobBanner* AdmobBanner::Inst = nullptr;
const std::string AdmobBanner::kAdUnitId = "ca-app-pub-7214093385921460/6647385512";

void AdmobBanner::Awake() { ClaimInstance(this, true); }

void AdmobBanner::OnDestroy() { ReleaseInstance(this); }

void AdmobBanner::Start() {
    // No banner may be created before this completes, so the rest of the setup hangs on the
    // callback.
    ads::Network().first().Initialize([this](ads::InitializationStatus s) { OnAdsInitialized(s); });
}

void AdmobBanner::OnAdsInitialized(ads::InitializationStatus) {
    // The completion may arrive on the SDK's thread, while bannerView and engine objects belong to
    // the main loop.
    ads::Network().first().RunOnMainThread([this] { LoadAndHideBanner(); });
}

void AdmobBanner::LoadAndHideBanner() {
    CreateBanner();
    // The load has only been requested at this point. Hiding now means an ad that arrives later
    // does not appear over the game by itself.
    if (bannerView) bannerView->Hide();
}

void AdmobBanner::CreateBanner() {
    // The old view is destroyed before its replacement is made, so two banners do not share the
    // screen.
    if (bannerView) bannerView->Destroy();
    bannerView = ads::Network().first().CreateBannerView(kAdUnitId, ads::AdSize::SmartBanner, ads::AdPosition::Bottom);
    auto post = [](Callback<void()> f) { Engine::Get().Post(std::move(f)); };
    // Subscriptions come before LoadAd so that even an immediate result finds its handler.
    bannerView->OnAdLoaded.Subscribe([this, post] { post([this] { HandleOnAdLoaded(); }); });
    // The message is captured by value because the posted handler runs after the SDK's call has
    // returned.
    bannerView->OnAdFailedToLoad.Subscribe(
        [this, post](std::string m) { post([this, m] { HandleOnAdFailedToLoad(m); }); });
    bannerView->OnAdOpening.Subscribe([this, post] { post([this] { HandleOnAdOpened(); }); });
    bannerView->OnAdClosed.Subscribe([this, post] { post([this] { HandleOnAdClosed(); }); });
    bannerView->OnAdLeavingApplication.Subscribe([this, post] { post([this] { HandleOnAdLeavingApplication(); }); });
    bannerView->LoadAd(ads::AdRequest::Builder().Build());
}

void AdmobBanner::HandleOnAdLoaded() { Engine::Get().log().Info("HandleAdLoaded event received"); }
void AdmobBanner::HandleOnAdFailedToLoad(const std::string& message) {
    Engine::Get().log().Info("HandleFailedToReceiveAd event received with message: " + message);
}
void AdmobBanner::HandleOnAdOpened() { Engine::Get().log().Info("HandleAdOpened event received"); }
void AdmobBanner::HandleOnAdClosed() { Engine::Get().log().Info("HandleAdClosed event received"); }
void AdmobBanner::HandleOnAdLeavingApplication() {
    Engine::Get().log().Info("HandleAdLeavingApplication event received");
}

}  // namespace pt
