/*
 * Fills, checks and shows interstitials held in numbered slots. LoadInterstitial puts a new handle
 * in a slot and requests its ad; ShowInterstitialAd shows it and retires the handle, after which
 * the slot counts as unavailable until ReRequest fills it again. SDK events are posted to the main
 * loop and raised there as the holder's own.
 */
#include "ads/InterAdsDouble.h"

#include "core/SingleInstance.h"
#include "engine/engine.h"

namespace pt {

InterAdsDouble* InterAdsDouble::Inst = nullptr;

void InterAdsDouble::Awake() { ClaimInstance(this, true); }

void InterAdsDouble::OnDestroy() { ReleaseInstance(this); }

bool InterAdsDouble::IsThisInterAvailable(int n) {
    // The range is checked before the cast: -1 as a size_t would be a huge index.
    if (n < 0 || n >= GetTotalInterAds()) return false;
    auto& h = interstitials[static_cast<size_t>(n)];
    return h && h->IsLoaded();
}

void InterAdsDouble::ShowInterstitialAd(int n) {
    if (!IsThisInterAvailable(n)) {
        Engine::Get().log().Info("Interstitial ad is not ready yet");
        return;
    }
    auto& h = interstitials[static_cast<size_t>(n)];
    h->Show();
    // The handle is spent after one show. The slot keeps the pointer, but IsLoaded turns false,
    // which is how AdRouting::CreateAds knows to request it again.
    h->Destroy();
}

void InterAdsDouble::LoadInterstitial(int n) {
    if (n < 0 || n >= GetTotalInterAds()) return;
    auto& slot = interstitials[static_cast<size_t>(n)];
    // Destroying the old handle also retires a load it may still have pending.
    if (slot) slot->Destroy();
    slot = ads::Network().first().CreateInterstitialAd(adUnitIds[static_cast<size_t>(n)]);
    // Raised on the SDK's thread; the holder's own events are raised on the main loop.
    auto post = [](Callback<void()> f) { Engine::Get().Post(std::move(f)); };
    slot->OnAdLoaded.Subscribe([this, post] { post([this] { HandleInterstitialLoaded(); }); });
    slot->OnAdFailedToLoad.Subscribe(
        [this, post](std::string m) { post([this, m] { HandleInterstitialFailedToLoad(m); }); });
    slot->OnAdOpening.Subscribe([this, post] { post([this] { HandleInterstitialOpening(); }); });
    slot->OnAdClosed.Subscribe([this, post] { post([this] { HandleInterstitialClosed(); }); });
    slot->OnAdLeavingApplication.Subscribe([this, post] { post([this] { HandleInterstitialLeavingApplication(); }); });
    slot->LoadAd(CreateAdRequest());
}

}  // namespace pt
