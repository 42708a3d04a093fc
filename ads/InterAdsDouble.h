// Two interstitial slots of the first network, preloaded at each puzzle start.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "ads/sdk.h"
#include "engine/object.h"

namespace pt {

// Owns the interstitial slots and republishes their SDK events on the main loop, so subscribers
// need no thread handling of their own. AdRouting walks the slots by index from 0 to
// GetTotalInterAds() - 1, asking each whether it is loaded before showing or re-requesting it.
class InterAdsDouble final : public Behaviour {
public:
    static InterAdsDouble* Inst;

    // A slot is null until its first load.
    std::array<std::shared_ptr<ads::InterstitialAd>, 2> interstitials;
    // Matched to interstitials by index: slot n is loaded with id n, so both arrays must keep the
    // same length and order.
    const std::array<std::string, 2> adUnitIds{"ca-app-pub-7214093385921460/8302716648",
                                               "ca-app-pub-7214093385921460/2958041176"};

    // These events are shared by all slots and carry no slot number.
    ads::Event<> OnAdLoadedEvent;
    ads::Event<> OnAdFailedToLoadEvent;
    ads::Event<> OnAdOpeningEvent;
    ads::Event<> OnAdFailedToShowEvent;
    ads::Event<> OnUserEarnedRewardEvent;
    ads::Event<> OnAdClosedEvent;
    ads::Event<> OnAdLeavingApplicationEvent;

    // Taken from the array, so loops and range checks follow its size.
    int GetTotalInterAds() const { return static_cast<int>(interstitials.size()); }
    bool IsThisInterAvailable(int n);
    void ReRequest(int n) { LoadInterstitial(n); }
    void ShowInterstitialAd(int n);

    void Awake() override;
    void OnDestroy() override;
    const char* ClassName() const override { return "InterAdsDouble"; }

private:
    void LoadInterstitial(int n);
    static ads::AdRequest CreateAdRequest() { return ads::AdRequest::Builder().Build(); }
    void HandleInterstitialLoaded() { OnAdLoadedEvent.Raise(); }
    // The SDK's message is dropped; subscribers learn only that a load failed.
    void HandleInterstitialFailedToLoad(const std::string&) { OnAdFailedToLoadEvent.Raise(); }
    void HandleInterstitialOpening() { OnAdOpeningEvent.Raise(); }
    void HandleInterstitialClosed() { OnAdClosedEvent.Raise(); }
    void HandleInterstitialLeavingApplication() { OnAdLeavingApplicationEvent.Raise(); }
};

}  // namespace pt
