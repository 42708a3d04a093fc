// The second test network: one rewarded-video placement, told to its listeners.
#include <memory>
#include <string>
#include <utility>

#include "ads/standin/TestCore.h"

namespace pt::ads::standin {

namespace {

// The one rewarded placement set up for this game on the second network.
const char* const kPlacement = "rewardedVideo";

// There is no handle per ad here. Whether a video is ready is one flag in the core, set by
// Initialize and used up by Show.
class TestSecond final : public SecondSdk {
public:
    explicit TestSecond(std::weak_ptr<Core> core) : core_(std::move(core)) {}

    bool IsSupported() override { return true; }
    bool IsInitialized() override {
        auto c = Live();
        return c && c->secondInitialized;
    }
    void AddListener(SecondListener* listener) override {
        // The list keeps the bare pointer, so a listener must stay valid until Shutdown clears it.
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
        // Drawn at the call, not when the latency ends, so a fill change made in between affects
        // later attempts only.
        const bool fills = c->DrawFill(kSecond);
        c->After(c->cfg[kSecond].latency, nullptr, [fills](Core& core) {
            // Set even without a fill: IsInitialized then returns true while IsReady stays false.
            core.secondInitialized = true;
            if (!fills) {
                core.TellListeners([](SecondListener& l) { l.OnError(kNoFill); });
            } else if (!core.videoReady) {
                // When two attempts both fill before a show, the second finds the flag set and
                // stays silent, so OnReady is told once. A later attempt without a fill leaves the
                // ready video in place.
                core.videoReady = true;
                core.TellListeners([](SecondListener& l) { l.OnReady(kPlacement); });
            }
        });
    }
    bool IsReady(const std::string& placementId) override {
        auto c = Live();
        return c && c->videoReady && placementId == kPlacement;
    }
    void Show(const std::string& placementId) override {
        auto c = Live();
        if (!c) return;
        // A failed show sends OnError and then OnFinish with Failed, so code waiting for OnFinish
        // still hears an end.
        auto fail = [&](const std::string& why) {
            c->TellListeners([p = placementId, why](SecondListener& l) {
                l.OnError(why);
                l.OnFinish(p, ShowResult::Failed);
            });
        };
        if (!IsReady(placementId)) return fail("Placement " + placementId + " is not ready");
        // Used up before the remaining checks, so a show refused below also costs the video and
        // needs another Initialize.
        c->videoReady = false;  // one video per initialisation
        if (c->cfg[kSecond].failNextShow) {
            c->cfg[kSecond].failNextShow = false;
            return fail("The test network was told to fail this show");
        }
        const ShowResult result = c->nextResult;
        // A chosen result serves one show, then falls back to Finished. A show told to fail
        // returns earlier and leaves the choice for the next one.
        c->nextResult = ShowResult::Finished;
        auto finish = [p = placementId](ShowResult r) { return [p, r](SecondListener& l) { l.OnFinish(p, r); }; };
        std::weak_ptr<Core> weak = core_;
        // Closing the ad also drops its countdown, so a skipped video reports Skipped and the
        // chosen result is never sent.
        auto skip = [weak, finish] {
            if (auto core = weak.lock(); core && !core->stopped) {
                core->CloseAd();
                core->TellListeners(finish(ShowResult::Skipped));
            }
        };
        if (!c->Open("second-rewarded", placementId, "Rewarded video", "The video ends by itself after five seconds.",
                     false, true, nullptr, skip))
            return fail("Another ad is on screen");
        c->TellListeners([p = placementId](SecondListener& l) { l.OnStart(p); });
        // The ad has no close button: it leaves the screen when the countdown ends or the player
        // skips it.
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

}  // namespace

std::unique_ptr<SecondSdk> MakeTestSecond(std::weak_ptr<Core> core) {
    return std::make_unique<TestSecond>(std::move(core));
}

}  // namespace pt::ads::standin
