/*
 * Picks which network's rewarded video plays, turns its outcome into a payment, and passes
 * interstitial and banner calls on to their holders. Each holder is reached through its static
 * Inst pointer, tested for null before use. SetRewardHandler stores the puzzle screen's handler;
 * once a video has been watched, a holder calls RewardSuccess, which tries that handler before
 * crediting coins itself.
 */
#include "ads/AdRouting.h"

#include "ads/AdmobBanner.h"
#include "ads/AdmobRewardAds.h"
#include "ads/InterAdsDouble.h"
#include "ads/RewardAds.h"
#include "core/Progress.h"
#include "engine/engine.h"

namespace pt {

namespace {
// A function-local static is built on first use, whatever the order of static initialisation
// elsewhere.
Callback<bool()>& RewardHandler() {
    static Callback<bool()> handler;
    return handler;
}
}  // namespace

void AdRouting::SetRewardHandler(Callback<bool()> handler) { RewardHandler() = std::move(handler); }

void AdRouting::CallReward() {
    RewardAds* second = RewardAds::Inst;
    AdmobRewardAds* first = AdmobRewardAds::Inst;
    auto firstReady = [&] { return first != nullptr && first->rewardedAd && first->rewardedAd->IsLoaded(); };
    auto secondReady = [&] { return second != nullptr && second->IsRewardAvailable(); };
    if (secondReady() && firstReady()) {
        // Range(0, 2) yields 0 or 1. This method draws only when both are ready, so a forced
        // choice does not advance the engine's random sequence.
        if (Engine::Get().random().Range(0, 2) == 0)
            second->WatchReward();
        else
            first->WatchRewardAd();
    } else if (secondReady()) {
        second->WatchReward();
    } else if (firstReady()) {
        first->WatchRewardAd();
    } else {
        Engine::Get().log().Info("No RewardAds available.");
    }
}

void AdRouting::CheckRewards() {
    if (AdmobRewardAds* first = AdmobRewardAds::Inst) {
        // A handle that is still loading also counts as not ready and is replaced.
        if (!first->rewardedAd || !first->rewardedAd->IsLoaded()) first->CreateAndLoad();
    }
    if (RewardAds* second = RewardAds::Inst) {
        if (!second->IsRewardAvailable()) second->ReInit();
    }
}

void AdRouting::RewardSuccess() {
    // Only a true return ends here; an empty handler or a false one falls through to the credit
    // below, so one reward is not paid twice.
    if (auto& h = RewardHandler(); h && h()) return;
    // The puzzle screen that asked is gone, but the video was watched: pay anyway.
    Progress::AddCoins(Progress::COIN_PER_REWARD);
    Engine::Get().log().Info("reward credited after its screen closed");
}

void AdRouting::RewardFail() { Engine::Get().log().Info("Reward Failed"); }

void AdRouting::CreateAds() {
    InterAdsDouble* ads = InterAdsDouble::Inst;
    if (!ads) return;
    for (int n = 0; n < ads->GetTotalInterAds(); ++n)
        if (!ads->IsThisInterAvailable(n)) ads->ReRequest(n);
}

void AdRouting::ShowAds() {
    InterAdsDouble* ads = InterAdsDouble::Inst;
    if (!ads) return;
    for (int n = 0; n < ads->GetTotalInterAds(); ++n) {
        if (ads->IsThisInterAvailable(n)) {
            ads->ShowInterstitialAd(n);
            return;
        }
    }
    // Nothing was loaded, so nothing shows this time; the requests serve a later call.
    CreateAds();
}

void AdRouting::ShowBanner() {
    // bannerView is null until the network has initialised; a call before that is dropped, not
    // remembered.
    if (AdmobBanner::Inst && AdmobBanner::Inst->bannerView) AdmobBanner::Inst->bannerView->Show();
}

void AdRouting::HideBanner() {
    if (AdmobBanner::Inst && AdmobBanner::Inst->bannerView) AdmobBanner::Inst->bannerView->Hide();
}

}  // namespace pt
