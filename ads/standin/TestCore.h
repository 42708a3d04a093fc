// What the two test networks share: their settings, the fill draws, the hand-off to the
// worker, the one full-screen ad and the banner strip on screen, the steering commands,
// and the load that every first-network handle goes through.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/sdk.h"
#include "ads/standin/TestAd.h"
#include "ads/standin/TestNetwork.h"
#include "ads/standin/Worker.h"
#include "engine/random.h"

namespace pt::ads {

namespace standin {

inline constexpr double kDefaultLatency = 0.5;
inline constexpr int kShowSeconds = 5;
// The network's own fill draws: the game's random sequence (the boards) stays untouched.
inline constexpr std::uint64_t kFillSeed = 0x7e57ad;
inline constexpr const char* kNoFill = "No fill";

enum Net { kFirst = 0, kSecond = 1 };
enum class State { Idle, Loading, Loaded, Failed, Shown, Destroyed };

struct Handle;

}  // namespace standin

// Everything the networks know, on the main loop. Handles, engine tasks and buttons keep
// weak references, so whatever outlives the network finds it gone and does nothing.
struct TestNetwork::Core {
    struct Config {
        double fill = 100;
        double latency = standin::kDefaultLatency;
        bool failNextShow = false;
    };
    std::array<Config, 2> cfg;
    ShowResult nextResult = ShowResult::Finished;
    Random fills{standin::kFillSeed};
    standin::Worker worker;
    bool stopped = false;
    std::weak_ptr<Core> self;

    // Second network.
    bool secondInitialized = false;
    bool videoReady = false;
    std::vector<SecondListener*> listeners;  // as a real SDK: added twice, told twice

    // The full-screen ad on screen.
    std::string showing;
    std::string showingUnit;
    TestAd* ad = nullptr;
    Callback<void()> onClose, onSkip;

    // Banners.
    std::vector<std::weak_ptr<standin::Handle>> banners;
    TestBannerStrip* strip = nullptr;
    bool bannerOnScreen = false;

    // Whether a load on network `n` fills, drawn from its fill percentage.
    bool DrawFill(standin::Net n);
    // Runs `f` on the main loop after `delay` engine seconds; with an owner, only while it lives.
    void After(double delay, GameObject* owner, Callback<void(Core&)> f);
    // Raises an SDK event on the worker and waits for it.
    void Raise(Callback<void()> event);
    void TellListeners(Callback<void(SecondListener&)> call);

    // Puts a full-screen ad up; false when one is up already.
    bool Open(const std::string& kind, const std::string& unit, const std::string& heading, const std::string& detail,
              bool closable, bool skippable, Callback<void()> close, Callback<void()> skip);
    void CloseAd();
    // Shows "prefix N" counting down each engine second, then runs `atEnd`; dropped with the ad.
    void Countdown(const std::string& prefix, Callback<void(Core&)> atEnd);

    void UpdateBanner();
    void DropScreenObjects();
    bool Command(const std::vector<std::string>& w, std::string& error);
};

namespace standin {

using Core = TestNetwork::Core;

// What every first-network handle shares: its unit, its state and its load.
struct Handle {
    std::weak_ptr<Core> core;
    std::string unit;
    State state = State::Idle;
    std::uint64_t generation = 0;
    bool visible = false;  // banners: shown by the game (on screen once loaded)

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
    const bool fills = c->DrawFill(kFirst);
    c->After(c->cfg[kFirst].latency, nullptr, [h, gen, fills](Core& core) {
        if (h->generation != gen || h->state != State::Loading) return;
        if (fills) {
            h->state = State::Loaded;
            core.Raise([h] { h->OnAdLoaded.Raise(); });
        } else {
            h->state = State::Failed;
            core.Raise([h] { h->OnAdFailedToLoad.Raise(kNoFill); });
        }
        core.UpdateBanner();
    });
}

// The two networks' SDKs over one core.
std::unique_ptr<FirstSdk> MakeTestFirst(std::weak_ptr<Core> core);
std::unique_ptr<SecondSdk> MakeTestSecond(std::weak_ptr<Core> core);

}  // namespace standin

}  // namespace pt::ads
