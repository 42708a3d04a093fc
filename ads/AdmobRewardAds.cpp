/*
 * Loads one rewarded ad at a time from the first network, shows it on request and reports the
 * outcome to AdRouting. CreateAndLoad makes a fresh handle, wires its events to the main loop and
 * starts the load; WatchRewardAd shows it once loaded. An earned reward leads to RewardSuccess and
 * a failed show to RewardFail, while the other events are only logged.
 */
#include "ads/AdmobRewardAds.h"

#include <cmath>

#include "ads/AdRouting.h"
#include "core/SingleInstance.h"
#include "engine/engine.h"
#include "engine/text_util.h"

namespace pt {

AdmobRewardAds* AdmobRewardAds::Inst = nullptr;
const std::string AdmobRewardAds::kAdUnitId = "ca-app-pub-7214093385921460/4170935521";

void AdmobRewardAds::Awake() { ClaimInstance(this, true); }

void AdmobRewardAds::OnDestroy() { ReleaseInstance(this); }

void AdmobRewardAds::Start() { CreateAndLoad(); }

void AdmobRewardAds::CreateAndLoad() {
    // A handle serves one show, so each load starts with a new one. Assigning it drops this
    // holder's reference to the previous handle.
    rewardedAd = ads::Network().first().CreateRewardedAd(kAdUnitId);
    // The SDK may raise events on its own thread: every handler runs on the main loop.
    auto post = [](Callback<void()> f) { Engine::Get().Post(std::move(f)); };
    // All handlers are attached before LoadAd, so no result can come in unheard.
    rewardedAd->OnAdLoaded.Subscribe([this, post] { post([this] { HandleRewardedAdLoaded(); }); });
    rewardedAd->OnAdFailedToLoad.Subscribe(
        [this, post](std::string m) { post([this, m] { HandleRewardedAdFailedToLoad(m); }); });
    rewardedAd->OnAdOpening.Subscribe([this, post] { post([this] { HandleRewardedAdOpening(); }); });
    rewardedAd->OnAdFailedToShow.Subscribe(
        [this, post](std::string m) { post([this, m] { HandleRewardedAdFailedToShow(m); }); });
    rewardedAd->OnUserEarnedReward.Subscribe(
        [this, post](std::string t, double a) { post([this, t, a] { HandleUserEarnedReward(t, a); }); });
    rewardedAd->OnAdClosed.Subscribe([this, post] { post([this] { HandleRewardedAdClosed(); }); });
    rewardedAd->LoadAd(ads::AdRequest::Builder().Build());
}

void AdmobRewardAds::WatchRewardAd() {
    // Readiness is tested again here; a call without a loaded ad does nothing and raises no
    // failure.
    if (rewardedAd && rewardedAd->IsLoaded()) rewardedAd->Show();
}

void AdmobRewardAds::HandleRewardedAdLoaded() { Engine::Get().log().Info("HandleRewardedAdLoaded event received"); }

// There is no retry here: the handle stays unloaded until CheckRewards replaces it.
void AdmobRewardAds::HandleRewardedAdFailedToLoad(const std::string& message) {
    Engine::Get().log().Info("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void AdmobRewardAds::HandleRewardedAdOpening() { Engine::Get().log().Info("HandleRewardedAdOpening event received"); }

void AdmobRewardAds::HandleRewardedAdFailedToShow(const std::string& message) {
    Engine::Get().log().Info("HandleRewardedAdFailedToShow event received with message: " + message);
    AdRouting::RewardFail();
}

void AdmobRewardAds::HandleUserEarnedReward(const std::string& type, double amount) {
    // Whole amounts as whole numbers; anything else to two decimals.
    const bool whole = std::fabs(amount) < 1e15 && amount == std::trunc(amount);
    const std::string num = whole ? PaddedNumber(static_cast<long long>(amount), 1) : FixedNumber(amount, 2);
    Engine::Get().log().Info("HandleRewardedAdRewarded event received for " + num + " " + type);
    // Type and amount go no further than the log. Payment happens on this event and not on
    // closing, so an ad closed early pays nothing.
    AdRouting::RewardSuccess();
}

void AdmobRewardAds::HandleRewardedAdClosed() { Engine::Get().log().Info("HandleRewardedAdClosed event received"); }

}  // namespace pt
