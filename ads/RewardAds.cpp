/*
 * Runs the second network's rewarded video: initialises the SDK, registers as its listener, shows
 * the placement and reports the result to AdRouting. Start fixes the game id and calls
 * InitializeAds; later attempts to get a video go through ReInit. OnFinish decides between
 * RewardSuccess and RewardFail, after being posted to the main loop.
 */
#include "ads/RewardAds.h"

#include "ads/AdRouting.h"
#include "core/SingleInstance.h"
#include "engine/engine.h"

namespace pt {

RewardAds* RewardAds::Inst = nullptr;

void RewardAds::Awake() { ClaimInstance(this, true); }

void RewardAds::OnDestroy() { ReleaseInstance(this); }

void RewardAds::Start() {
    // ReInit does nothing until this is set, so CheckRewards has no effect on this network before
    // Start.
    activeGameId = gameId;
    InitializeAds();
}

void RewardAds::EnsureListener() {
    // Without the listener a watched video would never pay; register it once, whenever missing.
    if (listenerAdded_) return;
    ads::Network().second().AddListener(this);
    listenerAdded_ = true;
}

void RewardAds::InitializeAds() {
    Log& log = Engine::Get().log();
    ads::SecondSdk& sdk = ads::Network().second();
    if (!activeGameId || activeGameId->empty()) {
        log.Error("RewardAds: initialisation failed: the game identifier is null or empty");
        return;
    }
    if (!sdk.IsSupported()) {
        log.Warning("RewardAds: ads cannot be initialised: this platform is not supported");
        return;
    }
    if (sdk.IsInitialized()) {
        log.Info("RewardAds: already initialised");
        // An SDK that was already running may not know this object yet, so the listener is added
        // even though Initialize is skipped.
        EnsureListener();
        return;
    }
    log.Info("RewardAds: initialising with game id " + *activeGameId + ", test mode " +
             (testMode ? "enabled" : "disabled"));
    // Registered ahead of Initialize so that the first readiness or error event is not missed.
    EnsureListener();
    sdk.Initialize(*activeGameId, testMode);
}

bool RewardAds::IsRewardAvailable() { return ads::Network().second().IsReady(placementId); }

void RewardAds::WatchReward() {
    ads::SecondSdk& sdk = ads::Network().second();
    if (sdk.IsReady(placementId)) {
        sdk.Show(placementId);
        return;
    }
    Engine::Get().log().Info("RewardAds: the second network's ads are not ready");
    // This request shows nothing: it asks for another attempt, and the player has to ask again
    // once a video is ready.
    ReInit();
}

void RewardAds::ReInit() {
    // Goes straight to the SDK without the checks in InitializeAds, because a repeated call is how
    // another video is requested.
    if (activeGameId) ads::Network().second().Initialize(*activeGameId, testMode);
}

// Listener callbacks arrive on the SDK's thread; the game code runs on the main loop.
void RewardAds::OnReady(const std::string& p) {
    Engine::Get().Post([this, p] {
        if (p == placementId)
            Engine::Get().log().Info("RewardAds: rewarded placement is ready");
        else
            Engine::Get().log().Info("RewardAds: placement " + p + " is not ready");
    });
}

void RewardAds::OnError(const std::string&) {}
void RewardAds::OnStart(const std::string&) {}

void RewardAds::OnFinish(const std::string&, ads::ShowResult result) {
    Engine::Get().Post([this, result] {
        // Only a video watched to the end pays; a skipped or failed one goes the other way.
        if (result == ads::ShowResult::Finished) {
            AdRouting::RewardSuccess();
        } else {
            AdRouting::RewardFail();
            // Asks for a replacement video at once. After a finished one, that is left to the next
            // CheckRewards or WatchReward.
            ReInit();
        }
    });
}

}  // namespace pt
