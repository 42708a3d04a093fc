/*
 * Simulates both ad networks inside the engine, with adjustable fill, latency and show results, so
 * the ad holders can run without a real SDK. All state lives in Core on the main loop; the SDK
 * objects and ad handles reach it through weak references. Loads and countdowns are engine tasks,
 * and their events are handed to Worker, which raises them on its own thread where threads exist.
 * Holders post them back to the main loop. After Shutdown, every handle finds Core stopped and
 * does nothing.
 */
#include "ads/TestNetwork.h"

#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "ads/TestAd.h"
#include "engine/engine.h"
#include "engine/random.h"

namespace pt::ads {

namespace {

constexpr double kDefaultLatency = 0.5;
constexpr int kShowSeconds = 5;
// The network's own fill draws: the game's random sequence (the boards) stays untouched.
constexpr std::uint64_t kFillSeed = 0x7e57ad;
// What the network says it pays; the game pays its own amount whatever this says.
constexpr double kRewardAmount = 10;
const char* const kRewardType = "coins";
// The one rewarded placement set up for this game on the second network.
const char* const kPlacement = "rewardedVideo";
const char* const kNoFill = "No fill";
// A hand-off the worker cannot finish within this is reported, not waited out.
[[maybe_unused]] constexpr auto kHandOffLimit = std::chrono::seconds(5);

// Indexes Core::cfg, so the values must stay 0 and 1.
enum Net { kFirst = 0, kSecond = 1 };
// A load goes from Idle through Loading to Loaded or Failed. Shown and Destroyed both make
// IsLoaded false, and a Destroyed handle cannot be loaded again.
enum class State { Idle, Loading, Loaded, Failed, Shown, Destroyed };

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A browser build without threads: each event is raised at once on the hand-off, which
// is the order the worker below keeps too.
class Worker {
public:
    // Keeps the threaded version's contract: true means the job has run, false that the worker is
    // stopped.
    bool RunAndWait(std::function<void()> job) {
        if (stopped_) return false;
        job();
        return true;
    }
    void Stop() { stopped_ = true; }

private:
    bool stopped_ = false;
};
#else
// The thread that raises the SDK events. The main loop hands it one event at a time and
// waits until it has been raised, so the holders' posts land in the main-loop queue in
// the order the events fell due: scripted runs stay reproducible.
class Worker {
public:
    Worker() : thread_([this] { Run(); }) {}
    ~Worker() { Stop(); }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // False when the worker is stopped or did not finish in time.
    bool RunAndWait(std::function<void()> job) {
        std::unique_lock<std::mutex> lock(m_);
        if (stopped_) return false;
        // Tickets count hand-offs from 1. The job with ticket 3 has finished once done_ reaches 3,
        // since jobs run strictly in order.
        const std::uint64_t ticket = ++queued_;
        jobs_.push_back(std::move(job));
        cv_.notify_all();
        // Waiting releases the mutex, which lets the worker take the job. Running out of time does
        // not withdraw the job: it stays queued and may still run later.
        cv_.wait_for(lock, kHandOffLimit, [&] { return done_ >= ticket || stopped_; });
        return done_ >= ticket;
    }

    // Drops what has not been raised yet and joins: nothing is raised after this returns.
    void Stop() {
        // Declared outside the locked block so that the dropped jobs, and the handles they
        // captured, are destroyed without the mutex held.
        std::deque<std::function<void()>> dropped;
        {
            std::lock_guard<std::mutex> lock(m_);
            stopped_ = true;
            dropped.swap(jobs_);
        }
        cv_.notify_all();
        // A thread cannot join itself, so a stop requested from within a job skips the join. A
        // repeated Stop finds the thread no longer joinable.
        if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            cv_.wait(lock, [&] { return stopped_ || !jobs_.empty(); });
            if (stopped_) return;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            // The job runs unlocked because it calls listeners, which may take their time or call
            // back in; Stop can still set its flag meanwhile.
            lock.unlock();
            job();
            // Releases the captures before the job is counted as done, so once the waiting main
            // loop resumes, the worker holds no reference to the handle.
            job = nullptr;
            lock.lock();
            ++done_;
            cv_.notify_all();
        }
    }

    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> jobs_;
    std::uint64_t queued_ = 0;
    std::uint64_t done_ = 0;
    bool stopped_ = false;
    std::thread thread_;  // last: starts once the rest is built
};
#endif

}  // namespace

class TestBannerView;

// Everything the networks know, on the main loop. Handles, engine tasks and buttons keep
// weak references, so whatever outlives the network finds it gone and does nothing.
struct TestNetwork::Core {
    // Settings for one network: fill is a percentage, latency is in engine seconds, and
    // failNextShow is spent by one show.
    struct Config {
        double fill = 100;
        double latency = kDefaultLatency;
        bool failNextShow = false;
    };
    std::array<Config, 2> cfg;
    ShowResult nextResult = ShowResult::Finished;
    Random fills{kFillSeed};
    Worker worker;
    bool stopped = false;
    // Set by the TestNetwork constructor. It is weak so that Core does not keep itself alive, and
    // tasks and buttons copy it.
    std::weak_ptr<Core> self;

    // Second network.
    bool secondInitialized = false;
    bool videoReady = false;
    std::vector<SecondListener*> listeners;  // as a real SDK: added twice, told twice

    // The full-screen ad on screen.
    std::string showing;
    std::string showingUnit;
    TestAd* ad = nullptr;
    // Actions for the two buttons of the current ad, kept here so they are dropped together with
    // it.
    std::function<void()> onClose, onSkip;

    // Banners.
    std::vector<std::weak_ptr<TestBannerView>> banners;
    TestBannerStrip* strip = nullptr;
    bool bannerOnScreen = false;

    // Decides whether a request gets an ad. A fill of 37.5 becomes 3750, and a draw from 0 to 9999
    // below that fills. At 100 or 0 the answer is fixed and no number is drawn, so the sequence
    // does not advance.
    bool DrawFill(Net n) {
        const double f = cfg[n].fill;
        if (f >= 100) return true;
        if (f <= 0) return false;
        return fills.Range(0, 10000) < static_cast<int>(std::lround(f * 100));
    }

    // Runs `f` on the main loop after `delay` engine seconds; with an owner, only while it lives.
    void After(double delay, GameObject* owner, std::function<void(Core&)> f) {
        std::weak_ptr<Core> weak = self;
        Engine::Get().StartTask(owner, delay, [weak, f = std::move(f)] {
            // The stop flag is tested as well as the pointer, because Core can outlive Shutdown
            // while TestNetwork still holds it.
            if (auto c = weak.lock(); c && !c->stopped) f(*c);
        });
    }

    // Must be called from the main loop: it blocks until the worker has raised the event, and from
    // the worker itself it would wait for its own completion.
    void Raise(std::function<void()> event) {
        if (stopped) return;
        if (!worker.RunAndWait(std::move(event)) && !stopped)
            Engine::Get().log().Warning("test ads: the worker did not raise an event in time");
    }

    void TellListeners(std::function<void(SecondListener&)> call) {
        // The worker walks a copy of the list, so a listener added meanwhile does not disturb the
        // loop; it hears from the next event on.
        Raise([ls = listeners, call = std::move(call)] {
            for (SecondListener* l : ls) call(*l);
        });
    }

    // Puts up the one full-screen ad allowed at a time and records what it is. Returns false,
    // changing nothing, when another is already up; the caller then reports the failure in its own
    // network's way.
    bool Open(const std::string& kind, const std::string& unit, const std::string& heading, const std::string& detail,
              bool closable, bool skippable, std::function<void()> close, std::function<void()> skip) {
        if (ad) return false;
        std::weak_ptr<Core> weak = self;
        auto tap = [weak](bool isClose) {
            auto c = weak.lock();
            if (!c || c->stopped) return;
            // Taken out of Core before the call, because the action runs CloseAd, which clears
            // onClose and onSkip; the running function must not be destroyed under itself.
            std::function<void()> f = std::move(isClose ? c->onClose : c->onSkip);
            if (f) f();
        };
        ad = MakeTestAd(Engine::Get(), heading, detail, closable, skippable, [tap] { tap(true); },
                        [tap] { tap(false); });
        // Covers an ad object destroyed from elsewhere, so that ad does not dangle and the next
        // Open is not refused.
        ad->onDestroy = [weak] {
            if (auto c = weak.lock()) {
                c->ad = nullptr;
                c->showing.clear();
                c->showingUnit.clear();
                c->onClose = nullptr;
                c->onSkip = nullptr;
            }
        };
        showing = kind;
        showingUnit = unit;
        onClose = std::move(close);
        onSkip = std::move(skip);
        return true;
    }

    void CloseAd() {
        if (!ad) return;
        GameObject* o = ad->gameObject;
        // Detached first: the state is reset right here, and a later destruction of this object
        // must not wipe the fields of an ad opened since.
        ad->onDestroy = nullptr;
        ad = nullptr;
        showing.clear();
        showingUnit.clear();
        onClose = nullptr;
        onSkip = nullptr;
        Engine::Get().Destroy(o);
    }

    // Shows "prefix N" counting down each engine second, then runs `atEnd`; dropped with the ad.
    void Countdown(const std::string& prefix, std::function<void(Core&)> atEnd) {
        if (!ad) return;
        ad->txtCountdown->SetText(prefix + std::to_string(kShowSeconds));
        GameObject* owner = ad->gameObject;
        // With five seconds, 5 is shown at once, then 4, 3, 2 and 1 at seconds 1 to 4, and atEnd
        // runs at second 5. The tasks belong to the ad object, so closing it cancels the rest.
        for (int s = 1; s < kShowSeconds; ++s)
            After(s, owner, [prefix, left = kShowSeconds - s](Core& c) {
                if (c.ad) c.ad->txtCountdown->SetText(prefix + std::to_string(left));
            });
        After(kShowSeconds, owner, std::move(atEnd));
    }

    void UpdateBanner();
    void DropScreenObjects();
    bool Command(const std::vector<std::string>& w, std::string& error);
};

namespace {

using Core = TestNetwork::Core;

// What every first-network handle shares: its unit, its state and its load.
struct Handle {
    std::weak_ptr<Core> core;
    std::string unit;
    State state = State::Idle;
    // Counts loads. A timer carries the number it was started with and is ignored once a newer
    // load has begun.
    std::uint64_t generation = 0;

    // The one gate for handles: null once the network is gone or stopped, so a handle the game
    // still keeps turns inert.
    std::shared_ptr<Core> Live() const {
        auto c = core.lock();
        return c && !c->stopped ? c : nullptr;
    }
};

// The pending load keeps the handle alive, as a real SDK keeps its request: a handle the
// game has dropped still reports its load.
template <class H>
void StartLoad(const std::shared_ptr<H>& h) {
    auto c = h->Live();
    if (!c || h->state == State::Destroyed) return;
    h->state = State::Loading;
    const std::uint64_t gen = ++h->generation;
    // Drawn when the load is requested, not when it completes, so results depend on the order of
    // requests and not on the latencies. The latency is fixed here too.
    const bool fills = c->DrawFill(kFirst);
    c->After(c->cfg[kFirst].latency, nullptr, [h, gen, fills](Core& core) {
        // If LoadAd is called twice, the first timer holds generation 1, finds 2 and leaves; only
        // the second reports. A handle destroyed while waiting fails the state test.
        if (h->generation != gen || h->state != State::Loading) return;
        if (fills) {
            h->state = State::Loaded;
            core.Raise([h] { h->OnAdLoaded.Raise(); });
        } else {
            h->state = State::Failed;
            core.Raise([h] { h->OnAdFailedToLoad.Raise(kNoFill); });
        }
        // Matters for a banner that was shown before its ad arrived; for other handles the banner
        // state comes out unchanged.
        core.UpdateBanner();
    });
}

// The first network's rewarded ad. The close button works from the start: closing before five
// seconds destroys the ad and its countdown, so only OnAdClosed is raised. At five seconds the
// reward is raised, but the ad stays up until it is closed.
class TestRewarded final : public RewardedAd, public Handle, public std::enable_shared_from_this<TestRewarded> {
public:
    void LoadAd(const AdRequest&) override { StartLoad(shared_from_this()); }
    bool IsLoaded() override { return Live() && state == State::Loaded; }
    void Show() override {
        auto c = Live();
        if (!c) return;
        auto self = shared_from_this();
        if (state != State::Loaded) {
            c->Raise([self] { self->OnAdFailedToShow.Raise("The ad is not ready"); });
            return;
        }
        state = State::Shown;  // one ad per handle
        // Tested after the loaded check, so a show without an ad does not use up the flag.
        // Rewarded ads and interstitials share it.
        if (c->cfg[kFirst].failNextShow) {
            c->cfg[kFirst].failNextShow = false;
            c->Raise([self] { self->OnAdFailedToShow.Raise("The test network was told to fail this show"); });
            return;
        }
        // The ad is taken down before the event is raised, so a listener already finds the screen
        // free.
        auto close = [self] {
            if (auto core = self->Live()) {
                core->CloseAd();
                core->Raise([self] { self->OnAdClosed.Raise(); });
            }
        };
        // On refusal the handle remains Shown, so the game needs a new one even though nothing
        // appeared.
        if (!c->Open("first-rewarded", unit, "Rewarded ad", "Watch for five seconds to earn the reward.", true, false,
                     close, nullptr)) {
            c->Raise([self] { self->OnAdFailedToShow.Raise("Another ad is on screen"); });
            return;
        }
        c->Raise([self] { self->OnAdOpening.Raise(); });
        c->Countdown("Reward in ", [self](Core& core) {
            if (core.ad) core.ad->txtCountdown->SetText("Reward earned");
            core.Raise([self] { self->OnUserEarnedReward.Raise(kRewardType, kRewardAmount); });
        });
    }
};

// The first network's interstitial: it has no countdown and no reward, and stays until its close
// button is tapped.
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
            // A failed show raises no event here, yet the handle is spent.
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
        if (!c->Open("first-interstitial", unit, "Interstitial", "A full-screen ad between levels.", true, false,
                     close, nullptr))
            return;
        c->Raise([self] { self->OnAdOpening.Raise(); });
    }
    // Changes only the handle's state, not the ad on screen, so calling it right after Show leaves
    // the ad up.
    void Destroy() override { state = State::Destroyed; }
};

}  // namespace

// One banner as the game sees it. Views own no screen object: they all feed the single strip in
// Core, which shows while at least one of them is visible and loaded.
class TestBannerView final : public BannerView, public Handle, public std::enable_shared_from_this<TestBannerView> {
public:
    void LoadAd(const AdRequest&) override { StartLoad(shared_from_this()); }
    void Show() override { SetVisible(true); }
    void Hide() override { SetVisible(false); }
    void Destroy() override {
        // The state changes first, so the recount started by SetVisible already leaves this view
        // out.
        state = State::Destroyed;
        SetVisible(false);
    }
    // A hidden banner stays hidden when its ad arrives; a shown one appears then.
    bool OnScreen() const { return visible_ && state == State::Loaded; }

private:
    void SetVisible(bool on) {
        visible_ = on;
        if (auto c = Live()) c->UpdateBanner();
    }
    bool visible_ = false;
};

// Works the banner state out afresh from all views instead of tracking changes, so it can be
// called after any event.
void TestNetwork::Core::UpdateBanner() {
    bool on = false;
    for (auto& w : banners)
        if (auto b = w.lock(); b && b->OnScreen()) on = true;
    bannerOnScreen = on;
    // Until a banner is really due, no engine object is created for it.
    if (!on && !strip) return;
    Engine& e = Engine::Get();
    if (!strip) {
        strip = MakeTestBannerStrip(e);
        std::weak_ptr<Core> weak = self;
        // If the strip is destroyed from elsewhere, the pointer is cleared and the next banner due
        // builds a new one.
        strip->onDestroy = [weak] {
            if (auto c = weak.lock()) {
                c->strip = nullptr;
                c->bannerOnScreen = false;
            }
        };
    }
    if (on) FitBannerStrip(e, strip->gameObject);  // the screen may have changed since
    strip->gameObject->SetActive(on);
    e.MarkDirty();
}

void TestNetwork::Core::DropScreenObjects() {
    // An engine that went first has already destroyed them and cleared these pointers.
    if (!Engine::Exists()) return;
    // Reached only while the engine exists, because Engine::Get() is needed to destroy the
    // objects.
    CloseAd();
    if (strip) {
        GameObject* o = strip->gameObject;
        strip->onDestroy = nullptr;
        strip = nullptr;
        Engine::Get().Destroy(o);
    }
    bannerOnScreen = false;
}

namespace {

// The first network's entry point. It hands out handles that refer weakly to Core, so the game may
// keep them beyond the network's life.
class TestFirst final : public FirstSdk {
public:
    explicit TestFirst(std::weak_ptr<Core> core) : core_(std::move(core)) {}

    void Initialize(std::function<void(InitializationStatus)> onComplete) override {
        auto c = core_.lock();
        if (!c || c->stopped) return;
        c->After(c->cfg[kFirst].latency, nullptr, [cb = std::move(onComplete)](Core& core) {
            // The completion is raised on the worker, as with a real SDK, so the receiver has to
            // hop to the main thread itself. It reports success whatever the fill setting, which
            // governs ads only.
            core.Raise([cb] { cb(InitializationStatus{true}); });
        });
    }
    // Called from the worker too: posting is the engine's one thread-safe entry.
    void RunOnMainThread(std::function<void()> action) override { Engine::Get().Post(std::move(action)); }

    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override {
        return Make<TestRewarded>(adUnitId);
    }
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) override {
        return Make<TestInterstitial>(adUnitId);
    }
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize, AdPosition) override {
        auto b = Make<TestBannerView>(adUnitId);
        // Registered so that UpdateBanner can find it; an unregistered view would never reach the
        // screen.
        if (auto c = core_.lock()) c->banners.push_back(b);
        return b;
    }

private:
    // The core reference has to be set before the handle is used, since without it Live() returns
    // null and calls do nothing.
    template <class H>
    std::shared_ptr<H> Make(const std::string& unit) {
        auto h = std::make_shared<H>();
        h->core = core_;
        h->unit = unit;
        return h;
    }
    std::weak_ptr<Core> core_;
};

// The second network works by placement and not by handle: videoReady is its whole stock, filled
// by Initialize and emptied by Show, and all results go to the registered listeners.
class TestSecond final : public SecondSdk {
public:
    explicit TestSecond(std::weak_ptr<Core> core) : core_(std::move(core)) {}

    bool IsSupported() override { return true; }
    bool IsInitialized() override {
        auto c = Live();
        return c && c->secondInitialized;
    }
    void AddListener(SecondListener* listener) override {
        if (auto c = Live(); c && listener) c->listeners.push_back(listener);
    }
    // Harmless when repeated: each call makes one more attempt to get a video ready.
    void Initialize(const std::string& gameId, bool) override {
        auto c = Live();
        if (!c) return;
        if (gameId.empty()) {
            c->TellListeners([](SecondListener& l) { l.OnError("Initialisation needs a game identifier"); });
            return;
        }
        const bool fills = c->DrawFill(kSecond);
        c->After(c->cfg[kSecond].latency, nullptr, [fills](Core& core) {
            // Set even when there is no fill: the network is up, it just has no video.
            core.secondInitialized = true;
            if (!fills) {
                core.TellListeners([](SecondListener& l) { l.OnError(kNoFill); });
            } else if (!core.videoReady) {
                core.videoReady = true;
                core.TellListeners([](SecondListener& l) { l.OnReady(kPlacement); });
            }
        });
    }
    bool IsReady(const std::string& placementId) override {
        auto c = Live();
        return c && c->videoReady && placementId == kPlacement;
    }
    // Plays the waiting video and ends with one OnFinish: Skipped from the skip button, otherwise
    // the scripted result after five seconds. Failures send OnError and then OnFinish with Failed,
    // which makes RewardAds ask for another video.
    void Show(const std::string& placementId) override {
        auto c = Live();
        if (!c) return;
        auto fail = [&](const std::string& why) {
            c->TellListeners([p = placementId, why](SecondListener& l) {
                l.OnError(why);
                l.OnFinish(p, ShowResult::Failed);
            });
        };
        if (!IsReady(placementId)) return fail("Placement " + placementId + " is not ready");
        c->videoReady = false;  // one video per initialisation
        if (c->cfg[kSecond].failNextShow) {
            c->cfg[kSecond].failNextShow = false;
            return fail("The test network was told to fail this show");
        }
        // The scripted result covers one video and then falls back to Finished. A show failed by
        // the flag above returns earlier and leaves it in place.
        const ShowResult result = c->nextResult;
        c->nextResult = ShowResult::Finished;
        auto finish = [p = placementId](ShowResult r) {
            return [p, r](SecondListener& l) { l.OnFinish(p, r); };
        };
        std::weak_ptr<Core> weak = core_;
        auto skip = [weak, finish] {
            if (auto core = weak.lock(); core && !core->stopped) {
                // Closing destroys the ad that owns the countdown, so the timed finish below
                // cannot follow a skip.
                core->CloseAd();
                core->TellListeners(finish(ShowResult::Skipped));
            }
        };
        if (!c->Open("second-rewarded", placementId, "Rewarded video", "The video ends by itself after five seconds.",
                     false, true, nullptr, skip))
            return fail("Another ad is on screen");
        c->TellListeners([p = placementId](SecondListener& l) { l.OnStart(p); });
        c->Countdown("Video ends in ", [finish, result](Core& core) {
            core.CloseAd();
            core.TellListeners(finish(result));
        });
    }

private:
    std::shared_ptr<Core> Live() const {
        auto c = core_.lock();
        return c && !c->stopped ? c : nullptr;
    }
    std::weak_ptr<Core> core_;
};

// The steering commands.
bool ParseNets(const std::string& s, std::vector<Net>& out) {
    if (s == "first") out = {kFirst};
    else if (s == "second") out = {kSecond};
    else if (s == "all") out = {kFirst, kSecond};
    else return false;
    return true;
}

// Accepts a finite number within lo and hi that fills the whole word: "50" passes, while "50%"
// fails because parsing stops at the percent sign. out may be written even on failure, so it is
// usable only after true.
bool ParseNumber(const std::string& s, double lo, double hi, double& out) {
    if (s.empty() || s.size() > 32) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out) && out >= lo && out <= hi;
}

}  // namespace

// Carries out one steering line already split into words: in "ads fill first 50", w[1] names the
// setting, w[2] the network and w[3] the value. Returns false with a usage text in error when the
// line is wrong.
bool TestNetwork::Core::Command(const std::vector<std::string>& w, std::string& error) {
    const std::string what = w.size() > 1 ? w[1] : std::string();
    std::vector<Net> nets;
    double value = 0;
    if (what == "fill" || what == "latency") {
        const bool fill = what == "fill";
        // Everything is parsed before anything is set, so a faulty line changes no setting.
        if (w.size() != 4 || !ParseNets(w[2], nets) ||
            !ParseNumber(w[3], 0, fill ? 100 : 3600, value)) {
            error = fill ? "ads fill takes first, second or all and a percentage from 0 to 100"
                         : "ads latency takes first, second or all and seconds from 0 to 3600";
            return false;
        }
        for (Net n : nets) (fill ? cfg[n].fill : cfg[n].latency) = value;
        return true;
    }
    if (what == "fail-show") {
        if (w.size() != 3 || !ParseNets(w[2], nets)) {
            error = "ads fail-show takes first, second or all";
            return false;
        }
        // With "all", each network gets its own flag, and each fails one show independently.
        for (Net n : nets) cfg[n].failNextShow = true;
        return true;
    }
    if (what == "result") {
        if (w.size() == 3 && w[2] == "Finished") nextResult = ShowResult::Finished;
        else if (w.size() == 3 && w[2] == "Skipped") nextResult = ShowResult::Skipped;
        else if (w.size() == 3 && w[2] == "Failed") nextResult = ShowResult::Failed;
        else {
            error = "ads result takes Finished, Skipped or Failed";
            return false;
        }
        return true;
    }
    error = what.empty() ? "ads needs fill, latency, fail-show or result"
                         : "unknown ads line '" + what + "': use fill, latency, fail-show or result";
    return false;
}

namespace {
TestNetwork* latest = nullptr;  // the newest one alive
}  // namespace

// Being alive is not enough: the newest test network must also be the one the holders currently
// get from Network().
TestNetwork* TestNetwork::InUse() { return latest && &Network() == latest ? latest : nullptr; }

TestNetwork::TestNetwork() : core_(std::make_shared<Core>()) {
    latest = this;
    // Has to follow make_shared, since Core cannot refer to its own shared pointer while it is
    // being built.
    core_->self = core_;
    first_ = std::make_unique<TestFirst>(core_);
    second_ = std::make_unique<TestSecond>(core_);
}

TestNetwork::~TestNetwork() {
    Shutdown();
    // A replacement may have been created before this one is destroyed; in that case latest
    // already points to it and is left alone.
    if (latest == this) latest = nullptr;
}

FirstSdk& TestNetwork::first() { return *first_; }
SecondSdk& TestNetwork::second() { return *second_; }
bool TestNetwork::BannerOnScreen() { return core_->bannerOnScreen; }
std::string TestNetwork::AdShowing() { return core_->showing; }
std::string TestNetwork::AdUnitShowing() { return core_->showingUnit; }

// Ends the simulation for good; a repeated call returns at once, so SetNetwork and the destructor
// can both use it.
void TestNetwork::Shutdown() {
    if (core_->stopped) return;
    // The worker is joined first, so no event is being raised while the state below is taken
    // apart.
    core_->worker.Stop();
    core_->stopped = true;
    core_->DropScreenObjects();
    core_->listeners.clear();
}

bool TestNetwork::Command(const std::vector<std::string>& words, std::string& error) {
    // Reported as an error because settings changed now could no longer affect anything.
    if (core_->stopped) {
        error = "the test ad networks have been shut down";
        return false;
    }
    return core_->Command(words, error);
}

std::unique_ptr<AdNetwork> MakeTestNetwork() { return std::make_unique<TestNetwork>(); }

}  // namespace pt::ads
