#include "platform/web/h5_ads.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/Progress.h"
#include "engine/engine.h"
#include "platform/web/canvas_js.h"

// The build's publisher settings (PAIRTRACE_AD_CLIENT and PAIRTRACE_AD_BANNER_SLOT at
// configure time); the page's own settings win over them.
#ifndef PT_AD_CLIENT
#define PT_AD_CLIENT ""
#endif
#ifndef PT_AD_BANNER_SLOT
#define PT_AD_BANNER_SLOT ""
#endif

extern "C" {
// The page's setting "pairtrace-ad-<name>" (malloc'ed), or null when it has none.
char* ptjs_h5_setting(const char* name);
// Fetches h5ads.js and starts it; calls made before it has arrived wait for it.
void ptjs_h5_start(const char* client, const char* bannerSlot, int test);
void ptjs_h5_call(int op, int handle);
}

namespace pt::web {

namespace {

// What the game asks of h5ads.js, and what it answers; the numbers are h5ads.js's too.
enum Op { kRewardLoad = 1, kRewardShow, kInterLoad, kInterShow, kBannerLoad, kBannerShow, kBannerHide, kBannerDrop };
enum Reply { kLoaded = 1, kLoadFailed, kOpening, kRewarded, kClosed, kBreakDone, kReady, kScriptFailed };
enum class State { Idle, Loading, Loaded, Failed, Asked, Open, Done };

std::string Adopt(char* p) {
    if (!p) return {};
    std::string s(p);
    std::free(p);
    return s;
}

struct Handle {
    int id = 0;
    State state = State::Idle;
    virtual ~Handle() = default;
    virtual void Answer(int kind, const std::string& text) = 0;
};

class H5Banner;

// Every handle by the number the page knows it by. Handles the game has let go of are
// forgotten: what the page still says about them goes nowhere.
struct Core {
    struct Entry {
        int id;
        std::weak_ptr<Handle> handle;
        const char* showing;  // what AdShowing() says while its ad is open
    };
    std::vector<Entry> handles;  // a few at a time
    std::vector<std::weak_ptr<H5Banner>> banners;
    int lastId = 0;
    std::string showing;
    bool stopped = false;

    template <class H>
    std::shared_ptr<H> Make(const char* showingName) {
        std::erase_if(handles, [](const Entry& e) { return e.handle.expired(); });
        auto h = std::make_shared<H>();
        h->id = ++lastId;
        handles.push_back({h->id, h, showingName});
        return h;
    }
    Entry* Find(int id) {
        for (Entry& e : handles)
            if (e.id == id) return &e;
        return nullptr;
    }
    void Call(int op, const Handle& h) const {
        if (!stopped) ptjs_h5_call(op, h.id);
    }
};

std::weak_ptr<Core> gCore;

// After the holders' own lines for the same break, which they post.
void LogBreak(const char* format, const std::string& status) {
    Engine::Get().Post(
        [line = std::string("ads: ") + format + " break done: " + status] { Engine::Get().log().Info(line); });
}

class H5Rewarded final : public ads::RewardedAd, public Handle {
public:
    std::weak_ptr<Core> core;

    void LoadAd(const ads::AdRequest&) override {
        auto c = core.lock();
        if (!c) return;
        state = State::Loading;
        c->Call(kRewardLoad, *this);
    }
    bool IsLoaded() override { return state == State::Loaded; }
    void Show() override {
        auto c = core.lock();
        if (state != State::Loaded || !c) {
            OnAdFailedToShow.Raise("The ad is not ready");
            return;
        }
        state = State::Asked;
        c->Call(kRewardShow, *this);
    }
    // beforeReward, then (once shown) beforeAd, adViewed, afterAd, and adBreakDone last.
    void Answer(int kind, const std::string& text) override {
        switch (kind) {
            case kLoaded:
                state = State::Loaded;
                OnAdLoaded.Raise();
                return;
            case kLoadFailed:
                state = State::Failed;
                OnAdFailedToLoad.Raise(text);
                return;
            case kOpening:
                state = State::Open;
                OnAdOpening.Raise();
                return;
            // The game pays its own amount; the API names none.
            case kRewarded: OnUserEarnedReward.Raise("coins", Progress::COIN_PER_REWARD); return;
            case kClosed: OnAdClosed.Raise(); return;
            case kBreakDone: {
                const State was = state;
                state = State::Done;
                LogBreak("reward", text);
                // Asked to show, and no ad came: the video failed. An offer never taken
                // (another break came first) is simply no longer loaded.
                if (was == State::Asked) OnAdFailedToShow.Raise(text);
                return;
            }
            default: return;
        }
    }
};

class H5Interstitial final : public ads::InterstitialAd, public Handle {
public:
    std::weak_ptr<Core> core;

    void LoadAd(const ads::AdRequest&) override {
        auto c = core.lock();
        if (!c || destroyed_) return;
        state = State::Loading;
        c->Call(kInterLoad, *this);
    }
    bool IsLoaded() override { return state == State::Loaded && !destroyed_; }
    void Show() override {
        auto c = core.lock();
        if (!c || !IsLoaded()) return;
        state = State::Asked;
        c->Call(kInterShow, *this);
    }
    // An ad on screen still says when it closes after its handle is destroyed.
    void Destroy() override { destroyed_ = true; }
    void Answer(int kind, const std::string& text) override {
        switch (kind) {
            case kLoaded:
                state = State::Loaded;
                OnAdLoaded.Raise();
                return;
            case kLoadFailed:
                state = State::Failed;
                OnAdFailedToLoad.Raise(text);
                return;
            case kOpening:
                state = State::Open;
                OnAdOpening.Raise();
                return;
            case kClosed: OnAdClosed.Raise(); return;
            case kBreakDone:
                state = State::Done;
                LogBreak("interstitial", text);
                return;
            default: return;
        }
    }

private:
    bool destroyed_ = false;
};

class H5Banner final : public ads::BannerView, public Handle {
public:
    std::weak_ptr<Core> core;

    void LoadAd(const ads::AdRequest&) override { Ask(kBannerLoad, State::Loading); }
    void Show() override {
        visible_ = true;
        Ask(kBannerShow, state);
    }
    void Hide() override {
        visible_ = false;
        Ask(kBannerHide, state);
    }
    void Destroy() override {
        visible_ = false;
        Ask(kBannerDrop, State::Done);
    }
    // A hidden banner stays hidden when its ad arrives; a shown one appears then.
    bool OnScreen() const { return visible_ && state == State::Loaded; }
    void Answer(int kind, const std::string& text) override {
        if (state == State::Done) return;
        if (kind == kLoaded) {
            state = State::Loaded;
            OnAdLoaded.Raise();
        } else if (kind == kLoadFailed) {
            state = State::Failed;
            OnAdFailedToLoad.Raise(text);
        }
    }

private:
    void Ask(int op, State next) {
        auto c = core.lock();
        if (!c || state == State::Done) return;
        state = next;
        c->Call(op, *this);
    }
    bool visible_ = false;
};

class H5First final : public ads::FirstSdk {
public:
    explicit H5First(std::weak_ptr<Core> core) : core_(std::move(core)) {}

    // Nothing to wait for here: each load waits for the ad script itself.
    void Initialize(Callback<void(ads::InitializationStatus)> onComplete) override {
        Engine::Get().StartTask(nullptr, 0, [cb = std::move(onComplete)] { cb(ads::InitializationStatus{true}); });
    }
    void RunOnMainThread(Callback<void()> action) override { Engine::Get().Post(std::move(action)); }
    std::shared_ptr<ads::RewardedAd> CreateRewardedAd(const std::string&) override {
        return Make<H5Rewarded>("first-rewarded");
    }
    std::shared_ptr<ads::InterstitialAd> CreateInterstitialAd(const std::string&) override {
        return Make<H5Interstitial>("first-interstitial");
    }
    std::shared_ptr<ads::BannerView> CreateBannerView(const std::string&, ads::AdSize, ads::AdPosition) override {
        auto b = Make<H5Banner>("");
        if (auto c = core_.lock()) c->banners.push_back(b);
        return b;
    }

private:
    // The game's ad unit ids are the app's; on the web the publisher's settings name them.
    template <class H>
    std::shared_ptr<H> Make(const char* showing) {
        auto c = core_.lock();
        auto h = c ? c->Make<H>(showing) : std::make_shared<H>();
        h->core = core_;
        return h;
    }
    std::weak_ptr<Core> core_;
};

class H5Network final : public ads::AdNetwork {
public:
    H5Network() : core_(std::make_shared<Core>()), first_(core_), second_(ads::MakeOffSecondSdk()) { gCore = core_; }
    ~H5Network() override { Shutdown(); }
    H5Network(const H5Network&) = delete;
    H5Network& operator=(const H5Network&) = delete;

    ads::FirstSdk& first() override { return first_; }
    // There is no second network on the web: it never has a video ready.
    ads::SecondSdk& second() override { return *second_; }
    bool BannerOnScreen() override {
        for (auto& w : core_->banners)
            if (auto b = w.lock(); b && b->OnScreen()) return true;
        return false;
    }
    std::string AdShowing() override { return core_->showing; }
    void Shutdown() override { core_->stopped = true; }

private:
    std::shared_ptr<Core> core_;
    H5First first_;
    std::unique_ptr<ads::SecondSdk> second_;
};

// "ca-pub-" and sixteen digits, as AdSense writes a publisher id.
bool IsPublisherId(const std::string& s) {
    const std::string prefix = "ca-pub-";
    if (s.size() != prefix.size() + 16 || s.compare(0, prefix.size(), prefix) != 0) return false;
    return s.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

bool IsSlot(const std::string& s) {
    return !s.empty() && s.size() <= 20 && s.find_first_not_of("0123456789") == std::string::npos;
}

std::string Setting(const char* name, const char* built) {
    std::string page = Adopt(ptjs_h5_setting(name));
    return page.empty() ? built : page;
}

}  // namespace

std::unique_ptr<ads::AdNetwork> MakeH5Network(Log& log) {
    const std::string client = Setting("client", PT_AD_CLIENT);
    if (client.empty()) return nullptr;
    if (!IsPublisherId(client)) {
        log.Error("ads: \"" + client + "\" is not a publisher id (ca-pub- and 16 digits); no ads are shown");
        return ads::MakeOffNetwork();
    }
    std::string slot = Setting("banner-slot", PT_AD_BANNER_SLOT);
    if (!slot.empty() && !IsSlot(slot)) {
        log.Error("ads: \"" + slot + "\" is not an ad slot id (digits); no banner is shown");
        slot.clear();
    }
    const bool test = Adopt(ptjs_h5_setting("test")) == "on";
    log.Info("ads: H5 Games ads for " + client + (slot.empty() ? ", no banner slot" : ", banner slot " + slot) +
             (test ? ", test ads" : ""));
    auto network = std::make_unique<H5Network>();
    ptjs_h5_start(client.c_str(), slot.c_str(), test ? 1 : 0);
    return network;
}

}  // namespace pt::web

// h5ads.js answers here: `handle` is the number the game gave, `text` (malloc'ed, may
// be null) a reason or a break status.
extern "C" EMSCRIPTEN_KEEPALIVE void pt_h5_event(int handle, int kind, char* text) {
    using namespace pt::web;
    const std::string t = Adopt(text);
    auto c = gCore.lock();
    if (!c || c->stopped || !pt::Engine::Exists()) return;
    pt::Log& log = pt::Engine::Get().log();
    if (kind == kReady) {
        log.Info("ads: the Ad Placement API is ready");
    } else if (kind == kScriptFailed) {
        log.Warning("ads: " + t);
    } else {
        // The full-screen ad on screen, known to the network even once its handle is gone.
        if (kind == kClosed) c->showing.clear();
        if (Core::Entry* entry = c->Find(handle)) {
            if (kind == kOpening) c->showing = entry->showing;
            if (auto h = entry->handle.lock()) h->Answer(kind, t);
        }
    }
    // The holders have posted their handlers: a frame runs them.
    ptjs_request_frame();
}
