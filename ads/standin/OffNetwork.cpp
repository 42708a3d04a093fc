// The network that never fills: loads fail after a short round trip, nothing is ever shown.
#include <memory>

#include "ads/sdk.h"
#include "engine/engine.h"

namespace pt::ads {

namespace {
constexpr double kRoundTrip = 0.5;
const char* kNoFill = "No fill";

// Captures only a weak pointer, so a pending load does not keep a dropped ad alive: if the last
// owner lets go within the half second, lock() gives null and no event is raised. LoadAd itself
// returns first and its handlers hear of the failure later.
template <class Handle>
void FailLater(const std::shared_ptr<Handle>& h) {
    std::weak_ptr<Handle> weak = h;
    Engine::Get().StartTask(nullptr, kRoundTrip, [weak] {
        if (auto s = weak.lock()) s->OnAdFailedToLoad.Raise(kNoFill);
    });
}

// Must be owned by a shared_ptr before LoadAd is called, because shared_from_this throws
// otherwise; CreateRewardedAd ensures this with make_shared.
class OffRewarded final : public RewardedAd, public std::enable_shared_from_this<OffRewarded> {
public:
    void LoadAd(const AdRequest&) override { FailLater<RewardedAd>(shared_from_this()); }
    bool IsLoaded() override { return false; }
    void Show() override {}
};

class OffInterstitial final : public InterstitialAd, public std::enable_shared_from_this<OffInterstitial> {
public:
    void LoadAd(const AdRequest&) override {
        // Once Destroy has been called a new load is ignored altogether, so not even the failure
        // event follows it.
        if (!destroyed_) FailLater<InterstitialAd>(shared_from_this());
    }
    bool IsLoaded() override { return false; }
    void Show() override {}
    void Destroy() override { destroyed_ = true; }

private:
    bool destroyed_ = false;
};

class OffBanner final : public BannerView, public std::enable_shared_from_this<OffBanner> {
public:
    void LoadAd(const AdRequest&) override { FailLater<BannerView>(shared_from_this()); }
    void Show() override {}
    void Hide() override {}
    void Destroy() override {}
};

class OffFirst final : public FirstSdk {
public:
    void Initialize(Callback<void(InitializationStatus)> onComplete) override {
        // Initialisation reports success although no ad can load, so callers carry on and meet the
        // failure at LoadAd. The result travels through an engine task with no delay and no owning
        // object.
        Engine::Get().StartTask(nullptr, 0, [cb = std::move(onComplete)] { cb(InitializationStatus{true}); });
    }
    void RunOnMainThread(Callback<void()> action) override { Engine::Get().Post(std::move(action)); }
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string&) override {
        return std::make_shared<OffRewarded>();
    }
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string&) override {
        return std::make_shared<OffInterstitial>();
    }
    std::shared_ptr<BannerView> CreateBannerView(const std::string&, AdSize, AdPosition) override {
        return std::make_shared<OffBanner>();
    }
};

// Initialize only flips the flag that IsInitialized reports; IsReady stays false afterwards.
// Listeners are not kept, so none of them hears OnReady or OnError from here.
class OffSecond final : public SecondSdk {
public:
    bool IsSupported() override { return true; }
    bool IsInitialized() override { return initialized_; }
    void AddListener(SecondListener*) override {}
    void Initialize(const std::string&, bool) override { initialized_ = true; }
    bool IsReady(const std::string&) override { return false; }
    void Show(const std::string&) override {}

private:
    bool initialized_ = false;
};

class OffNetwork final : public AdNetwork {
public:
    FirstSdk& first() override { return first_; }
    SecondSdk& second() override { return second_; }
    bool BannerOnScreen() override { return false; }
    std::string AdShowing() override { return {}; }

private:
    // Held by value, so the references from first() and second() last only as long as the network
    // itself.
    OffFirst first_;
    OffSecond second_;
};

}  // namespace

std::unique_ptr<AdNetwork> MakeOffNetwork() { return std::make_unique<OffNetwork>(); }

std::unique_ptr<SecondSdk> MakeOffSecondSdk() { return std::make_unique<OffSecond>(); }

}  // namespace pt::ads
