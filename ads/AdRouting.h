// Which network serves a rewarded video, what a finished one pays, and the interstitial
// and banner calls the puzzle makes: the game's side of the ad holders.
#pragma once

#include <functional>

#include "engine/callback.h"

namespace pt {

class AdRouting {
public:
    AdRouting() = delete;

    // A rewarded video from whichever network has one ready (an even draw when both do).
    static void CallReward();
    // Loads a rewarded ad on each network that has none ready.
    static void CheckRewards();
    // A video was watched to the end: the handler pays it, or, with none (its screen is
    // gone), the coins are credited here.
    static void RewardSuccess();
    static void RewardFail();
    // Who pays a reward while a puzzle screen is up; returns false when it could not.
    static void SetRewardHandler(Callback<bool()> handler);

    // Interstitials: request the slots that are not loaded; show the first loaded one.
    static void CreateAds();
    static void ShowAds();
    static void ShowBanner();
    static void HideBanner();
};

}  // namespace pt
