// The first test network: rewarded ads, interstitials and banners, each a handle that
// loads through the shared machinery and shows its ad as engine objects.
#include <memory>
#include <string>
#include <utility>

#include "ads/standin/TestCore.h"
#include "engine/engine.h"

namespace pt::ads::standin {

namespace {

// What the network says it pays; the game pays its own amount whatever this says.
constexpr double kRewardAmount = 10;
const char* const kRewardType = "coins";

// The lambdas below capture a shared `self`, so the handle outlives the game's own reference for
// as long as an event or the ad on screen still needs it.
class TestRewarded final : public RewardedAd, public Handle, public std::enable_shared_from_this<TestRewarded> {
public:
    // Each call raises the handle's generation, so only the newest load reports. With two calls
    // inside one latency, the first callback holds 1, finds 2 and returns without an event.
    void LoadAd(const AdRequest&) override { StartLoad(shared_from_this()); }
    bool IsLoaded() override { return Live() && state == State::Loaded; }
    void Show() override {
        auto c = Live();
        if (!c) return;
        auto self = shared_from_this();
        // A refusal here leaves the state alone, so a load still under way can finish and the ad
        // can be shown afterwards.
        if (state != State::Loaded) {
            c->Raise([self] { self->OnAdFailedToShow.Raise("The ad is not ready"); });
            return;
        }
        // Set before the checks below, so a show that fails from here on has also used up the
        // load. IsLoaded stays false until another LoadAd succeeds.
        state = State::Shown;  // one ad per handle
        if (c->cfg[kFirst].failNextShow) {
            // Cleared before the event, so one command fails one show. Rewarded ads and
            // interstitials share the flag, and whichever is shown first takes it.
            c->cfg[kFirst].failNextShow = false;
            c->Raise([self] { self->OnAdFailedToShow.Raise("The test network was told to fail this show"); });
            return;
        }
        // Closing does not look at the countdown: a player who closes early gets OnAdClosed with
        // no reward, because the countdown goes with the ad.
        auto close = [self] {
            if (auto core = self->Live()) {
                core->CloseAd();
                core->Raise([self] { self->OnAdClosed.Raise(); });
            }
        };
        if (!c->Open("first-rewarded", unit, "Rewarded ad", "Watch for five seconds to earn the reward.", true, false,
                     close, nullptr)) {
            c->Raise([self] { self->OnAdFailedToShow.Raise("Another ad is on screen"); });
            return;
        }
        c->Raise([self] { self->OnAdOpening.Raise(); });
        // The end of the countdown pays the reward but leaves the ad up. OnAdClosed comes later,
        // from the player's close.
        c->Countdown("Reward in ", [self](Core& core) {
            if (core.ad) core.ad->txtCountdown->SetText("Reward earned");
            core.Raise([self] { self->OnUserEarnedReward.Raise(kRewardType, kRewardAmount); });
        });
    }
};

// Unlike the rewarded ad, a show that cannot go ahead raises no event, whether the ad is not
// loaded, was told to fail or finds another ad up.
class TestInterstitial final : public InterstitialAd,
                               public Handle,
                               public std::enable_shared_from_this<TestInterstitial> {
public:
    void LoadAd(const AdRequest&) override { StartLoad(shared_from_this()); }
    bool IsLoaded() override { return Live() && state == State::Loaded; }
    void Show() override {
        auto c = Live();
        if (!c || state != State::Loaded) return;
        state = State::Shown;
        if (c->cfg[kFirst].failNextShow) {
            c->cfg[kFirst].failNextShow = false;
            return;
        }
        auto self = shared_from_this();
        // The ad stays up after its handle is destroyed, and still says when it closes.
        auto close = [self, weak = core] {
            if (auto core = weak.lock(); core && !core->stopped) {
                core->CloseAd();
                core->Raise([self] { self->OnAdClosed.Raise(); });
            }
        };
        if (!c->Open("first-interstitial", unit, "Interstitial", "A full-screen ad between levels.", true, false, close,
                     nullptr))
            return;
        c->Raise([self] { self->OnAdOpening.Raise(); });
    }
    // A pending load finds the state is no longer Loading and drops its result without an event.
    // Later LoadAd calls return at once.
    void Destroy() override { state = State::Destroyed; }
};

// On screen while the game shows it and its ad has loaded (the core's banner strip).
class TestBannerView final : public BannerView, public Handle, public std::enable_shared_from_this<TestBannerView> {
public:
    void LoadAd(const AdRequest&) override { StartLoad(shared_from_this()); }
    void Show() override { SetVisible(true); }
    void Hide() override { SetVisible(false); }
    void Destroy() override {
        // Set before SetVisible, so the banner update it triggers already sees a destroyed handle.
        state = State::Destroyed;
        SetVisible(false);
    }

private:
    // The wish to be visible is kept apart from the load state. Show may therefore come before the
    // load is done, since StartLoad updates the banner again when it ends.
    void SetVisible(bool on) {
        visible = on;
        if (auto c = Live()) c->UpdateBanner();
    }
};

class TestFirst final : public FirstSdk {
public:
    explicit TestFirst(std::weak_ptr<Core> core) : core_(std::move(core)) {}

    // Initialisation makes no fill draw and reports success after the latency read at this call.
    // Once the core is stopped, the callback is dropped rather than called with a failure.
    void Initialize(Callback<void(InitializationStatus)> onComplete) override {
        auto c = core_.lock();
        if (!c || c->stopped) return;
        c->After(c->cfg[kFirst].latency, nullptr,
                 [cb = std::move(onComplete)](Core& core) { core.Raise([cb] { cb(InitializationStatus{true}); }); });
    }
    // Called from the worker too: posting is the engine's one thread-safe entry.
    void RunOnMainThread(Callback<void()> action) override { Engine::Get().Post(std::move(action)); }

    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override {
        return Make<TestRewarded>(adUnitId);
    }
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) override {
        return Make<TestInterstitial>(adUnitId);
    }
    // The core's list holds the banner weakly, so the game's reference decides how long it lives.
    // Size and position are not used.
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize, AdPosition) override {
        auto b = Make<TestBannerView>(adUnitId);
        if (auto c = core_.lock()) c->banners.push_back(b);
        return b;
    }

private:
    // Handles must be owned by a shared_ptr because LoadAd and Show call shared_from_this.
    template <class H>
    std::shared_ptr<H> Make(const std::string& unit) {
        auto h = std::make_shared<H>();
        h->core = core_;
        h->unit = unit;
        return h;
    }
    std::weak_ptr<Core> core_;
};

}  // namespace

std::unique_ptr<FirstSdk> MakeTestFirst(std::weak_ptr<Core> core) {
    return std::make_unique<TestFirst>(std::move(core));
}

}  // namespace pt::ads::standin
