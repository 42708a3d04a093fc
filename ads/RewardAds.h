// The second network's rewarded video, by game identifier and placement.
#pragma once

#include <optional>
#include <string>

#include "ads/sdk.h"
#include "engine/object.h"

namespace pt {

// Serves the second network's rewarded video and listens to that SDK itself, so the object that
// shows a placement also receives its result and passes it to AdRouting.
class RewardAds final : public Behaviour, public ads::SecondListener {
public:
    static RewardAds* Inst;

    std::string gameId = "4120057";
    bool testMode = false;
    std::string placementId = "rewardedVideo";
    // Empty until Start copies gameId into it; later initialisations use this copy, so changing
    // gameId after that has no effect.
    std::optional<std::string> activeGameId;

    bool IsRewardAvailable();
    void WatchReward();
    void ReInit();

    void OnReady(const std::string& placementId) override;
    void OnError(const std::string& message) override;
    void OnStart(const std::string& placementId) override;
    void OnFinish(const std::string& placementId, ads::ShowResult result) override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    const char* ClassName() const override { return "RewardAds"; }

private:
    void InitializeAds();
    void EnsureListener();
    // Guards against a second registration, which would deliver each result twice and so pay
    // twice.
    bool listenerAdded_ = false;
};

}  // namespace pt
