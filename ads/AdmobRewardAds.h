// The first network's rewarded ad: one handle, loaded at start and by CheckRewards.
#pragma once

#include <memory>
#include <string>

#include "ads/sdk.h"
#include "engine/object.h"

namespace pt {

// Holds the first network's rewarded ad and the handlers its events are posted to; CreateAndLoad
// must have run, and its load finished, before WatchRewardAd can show anything.
class AdmobRewardAds final : public Behaviour {
public:
    static AdmobRewardAds* Inst;
    static const std::string kAdUnitId;

    // Null until CreateAndLoad first runs. After a show the used handle stays here, no longer
    // loaded, until the next CreateAndLoad.
    std::shared_ptr<ads::RewardedAd> rewardedAd;

    void CreateAndLoad();
    void WatchRewardAd();

    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleUserEarnedReward(const std::string& type, double amount);
    void HandleRewardedAdClosed();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    const char* ClassName() const override { return "AdmobRewardAds"; }
};

}  // namespace pt
