// The two ad SDKs as the game uses them. Events may be raised on any thread.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/callback.h"

namespace pt::ads {

template <class... Args>
class Event {
public:
    void Subscribe(Callback<void(Args...)> f) {
        std::lock_guard<std::mutex> lock(m_);
        handlers_.push_back(std::move(f));
    }
    void Raise(Args... args) {
        std::vector<Callback<void(Args...)>> hs;
        {
            std::lock_guard<std::mutex> lock(m_);
            hs = handlers_;
        }
        for (auto& h : hs) h(args...);
    }

private:
    std::mutex m_;
    std::vector<Callback<void(Args...)>> handlers_;
};

// ---- the first SDK: banner, interstitial and rewarded formats ----

struct AdRequest {
    class Builder {
    public:
        AdRequest Build() const { return {}; }
    };
};

struct InitializationStatus {
    bool ok = true;
};

enum class AdSize { SmartBanner };
enum class AdPosition { Bottom, BottomLeft, BottomRight };

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() = 0;
    virtual void Show() = 0;

    Event<> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<std::string> OnAdFailedToShow;
    Event<std::string, double> OnUserEarnedReward;  // reward type, amount
    Event<> OnAdClosed;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    Event<> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;

    Event<> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;
};

class FirstSdk {
public:
    virtual ~FirstSdk() = default;
    virtual void Initialize(Callback<void(InitializationStatus)> onComplete) = 0;
    // Runs the action on the engine's main loop during a later frame.
    virtual void RunOnMainThread(Callback<void()> action) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
};

// ---- the second SDK: rewarded video by placement ----

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

class SecondListener {
public:
    virtual ~SecondListener() = default;
    virtual void OnReady(const std::string& placementId) = 0;
    virtual void OnError(const std::string& message) = 0;
    virtual void OnStart(const std::string& placementId) = 0;
    virtual void OnFinish(const std::string& placementId, ShowResult result) = 0;
};

class SecondSdk {
public:
    virtual ~SecondSdk() = default;
    virtual bool IsSupported() = 0;
    virtual bool IsInitialized() = 0;
    virtual void AddListener(SecondListener* listener) = 0;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsReady(const std::string& placementId) = 0;
    virtual void Show(const std::string& placementId) = 0;
};

// A built-in ad network: both SDKs, plus what the screen needs to know of them.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual FirstSdk& first() = 0;
    virtual SecondSdk& second() = 0;
    virtual bool BannerOnScreen() = 0;
    // "first-interstitial", "first-rewarded", "second-rewarded", or empty.
    virtual std::string AdShowing() = 0;
    // Stops any worker; no event is raised after it returns.
    virtual void Shutdown() {}
};

// The network the holders use; set by the front-end at launch.
AdNetwork& Network();
void SetNetwork(std::unique_ptr<AdNetwork> network);
// The network that never fills: every load fails.
std::unique_ptr<AdNetwork> MakeOffNetwork();
// Its second SDK alone: initialises, never has a video ready (for a network with no second).
std::unique_ptr<SecondSdk> MakeOffSecondSdk();
// "off" or "test"; null for an unknown mode.
std::unique_ptr<AdNetwork> MakeNetwork(const std::string& mode);

}  // namespace pt::ads
