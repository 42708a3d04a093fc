// The test ad networks and the reward routing over them, run through a scripted session.
// Suites are named ads* so that `ctest -R ads` (the TSan run) picks them up.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdmobRewardAds.h"
#include "ads/InterAdsDouble.h"
#include "ads/RewardAds.h"
#include "ads/standin/TestAd.h"
#include "ads/sdk.h"
#include "ads/AdRouting.h"
#include "core/Progress.h"
#include "platform/options.h"
#include "platform/script/session.h"
#include "screens/GameScene.h"

namespace pt {

namespace {

// One scripted run with the given options; `Line` runs a driver line that must succeed.
class AdRun {
public:
    // Bad options are recorded as a test failure, and the session then starts with default options
    // so that session_ is never null for the calls that follow.
    explicit AdRun(const std::vector<std::string>& args = {"--ads", "test"}) {
        std::string err;
        auto opts = ParseOptions(args, err);
        EXPECT_TRUE(opts) << err;
        session_ = std::make_unique<ScriptSession>(opts ? *opts : Options{});
    }
    // A refused line fails the test but does not stop it, so later checks may fail as a
    // consequence; look at the first failure.
    void Line(const std::string& line) {
        std::string out;
        EXPECT_TRUE(session_->RunLine(line, 1, out)) << line << ": " << out;
    }
    // The counterpart of Line: the line must be refused, and the driver's message is returned for
    // the test to search.
    std::string Refused(const std::string& line) {
        std::string out;
        EXPECT_FALSE(session_->RunLine(line, 1, out)) << line;
        return out;
    }
    // The info lines written since the last call.
    std::vector<std::string> Log() {
        // Tests also call this and drop the result, to start counting from an empty log.
        std::vector<std::string> out;
        for (auto& l : engine().log().TakeNew()) out.push_back(l.text);
        return out;
    }
    // Whether the line was written at any time so far (Log and Logged share the lines).
    bool Logged(const std::string& text) {
        // TakeNew gives a line out once, so the lines are kept in seen_ and the same question can
        // be asked again on a later frame. A line already taken by Log is not found here.
        for (auto& l : engine().log().TakeNew()) seen_.push_back(l.text);
        return std::find(seen_.begin(), seen_.end(), text) != seen_.end();
    }
    Engine& engine() { return session_->engine(); }
    Random& rnd() { return engine().random(); }
    std::int32_t Coins() { return engine().store().GetInt("TOTAL_COIN"); }

private:
    std::unique_ptr<ScriptSession> session_;
    std::vector<std::string> seen_;
};

// The countdown text of the test ad on screen, or an empty string when there is none.
std::string CountdownText(Engine& e) {
    std::string text;
    e.ForEachBehaviour([&](Behaviour& b) {
        if (auto* ad = dynamic_cast<ads::TestAd*>(&b)) text = ad->txtCountdown->text();
    });
    return text;
}

// Counts lines equal to the text as a whole; a line that merely contains it does not count.
size_t Count(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), text));
}

// A puzzle screen whose rewarded ads have had time to load.
void PuzzleWithAdsLoaded(AdRun& r) {
    // Fill settings must be made before this call, since the loads begin with the scene. One
    // second is ample: elsewhere these tests find the ads loaded after 0.6.
    r.Line("set CURRENT_LEVEL_0 1");
    r.Line("load GameScene");
    r.Line("wait 1");
}

}  // namespace

// With both networks loaded, one random draw picks between them: 0 gives the second network, 1 the
// first.
TEST(adsRouting, BothReadyFollowsTheDraw) {
    const struct {
        int draw;
        const char* shown;
    } cases[] = {{0, "second-rewarded"}, {1, "first-rewarded"}};
    for (const auto& c : cases) {
        AdRun r;
        PuzzleWithAdsLoaded(r);
        // Queued after the scene has loaded, so that setting up the board cannot use up the result
        // meant for the routing.
        r.rnd().QueueResults({c.draw});
        AdRouting::CallReward();
        EXPECT_EQ(ads::Network().AdShowing(), c.shown) << "draw " << c.draw;
        // An empty queue shows that the routing really took the draw and did not reach the
        // expected network by another way.
        EXPECT_EQ(r.rnd().queuedLeft(), 0u) << "draw " << c.draw;
    }
}

// When there is no choice to make, the routing must leave the game's random sequence untouched, so
// the draw counter is compared around the call.
TEST(adsRouting, OneOrNoNetworkReadyDrawsNothing) {
    const struct {
        const char* fill;
        const char* shown;
    } cases[] = {
        {"ads fill first 0", "second-rewarded"}, {"ads fill second 0", "first-rewarded"}, {"ads fill all 0", ""}};
    for (const auto& c : cases) {
        AdRun r;
        r.Line(c.fill);
        PuzzleWithAdsLoaded(r);
        // Empties the log, so the count below covers the routing call alone.
        r.Log();
        const auto draws = r.rnd().draws();
        AdRouting::CallReward();
        EXPECT_EQ(r.rnd().draws(), draws) << c.fill;
        EXPECT_EQ(ads::Network().AdShowing(), c.shown) << c.fill;
        const auto log = r.Log();
        // The message is expected exactly once when neither network is ready, and not at all when
        // an ad is shown.
        EXPECT_EQ(Count(log, "No RewardAds available."), std::string(c.shown).empty() ? 1u : 0u) << c.fill;
    }
}

// The seed is fixed, so the split is the same on each run. Of 200 fair draws about 100 go to each
// side with a standard deviation near 7, so the floor of 70 lies about four deviations below the
// mean.
TEST(adsRouting, BothNetworksServeAboutEvenly) {
    AdRun r({"--ads", "test", "--seed", "11"});
    PuzzleWithAdsLoaded(r);
    std::map<std::string, int> served;
    constexpr int kRequests = 200;
    for (int i = 0; i < kRequests; ++i) {
        // The previous round used up one network's ad. This call and the wait after it get both
        // ready again, which the two assertions confirm; otherwise the routing would have no draw
        // to make.
        AdRouting::CheckRewards();
        r.Line("wait 0.6");
        ASSERT_TRUE(AdmobRewardAds::Inst->rewardedAd->IsLoaded()) << i;
        ASSERT_TRUE(RewardAds::Inst->IsRewardAvailable()) << i;
        AdRouting::CallReward();
        const std::string shown = ads::Network().AdShowing();
        ++served[shown];
        // Each network's test ad has its own button for leaving early, and the ad must be gone
        // before the next round.
        r.Line(shown == "first-rewarded" ? "click TestAd.btnClose" : "click TestAd.btnSkip");
    }
    // A request that showed nothing would be counted under the empty name and make this sum fall
    // short.
    EXPECT_EQ(served["first-rewarded"] + served["second-rewarded"], kRequests);
    EXPECT_GE(served["first-rewarded"], 70) << served["second-rewarded"];
    EXPECT_GE(served["second-rewarded"], 70) << served["first-rewarded"];
}

// Plays the same seed with ads off and with two fill rates. If the fill draws came from the game's
// generator, the boards after the first load would differ from those of the run without ads.
TEST(adsNetwork, FillDrawsLeaveTheGamesRandomSequenceAlone) {
    // The second board is drawn after the first screen's loads made their fill draws.
    auto boards = [](const char* fill) {
        AdRun r({"--ads", fill ? "test" : "off", "--seed", "4"});
        if (fill) r.Line(fill);
        std::vector<std::vector<CellIndex>> paths;
        for (int i = 0; i < 3; ++i) {
            r.Line("set CURRENT_LEVEL_0 1");
            r.Line("load GameScene");
            r.Line("wait 0.6");
            paths.push_back(GameScene::Inst->board()->answerPath());
        }
        // The number of draws is compared as well, which would catch an extra draw that happened
        // to leave the three paths alike.
        return std::make_pair(paths, r.rnd().draws());
    };
    const auto off = boards(nullptr);
    EXPECT_EQ(boards("ads fill all 50"), off);
    EXPECT_EQ(boards("ads fill all 100"), off);
}

// Each call of `outcomes` starts a new session, so equal strings mean that the fill draws start
// over from the same point. With 24 loads at 50 percent, a string of one letter only would have a
// chance of about one in eight million.
TEST(adsNetwork, PartialFillIsReproducibleAndMixed) {
    auto outcomes = [] {
        AdRun r;
        r.Line("ads fill first 50");
        std::string seq;
        for (int i = 0; i < 24; ++i) {
            // The level is set again before each load so that every round opens the same puzzle.
            r.Line("set CURRENT_LEVEL_0 1");
            r.Line("load GameScene");
            r.Line("wait 0.6");
            seq += AdmobRewardAds::Inst->rewardedAd->IsLoaded() ? 'L' : '-';
        }
        return seq;
    };
    const std::string a = outcomes();
    EXPECT_EQ(outcomes(), a);
    EXPECT_NE(a.find('L'), std::string::npos) << a;
    EXPECT_NE(a.find('-'), std::string::npos) << a;
}

// The driver's time moves in frames of a sixtieth of a second, so a latency of 0.25 falls due on
// frame 15. The two waits stop one frame before it and exactly on it.
TEST(adsNetwork, EventsComeFromAWorkerAndAreRaisedByTheDueFrame) {
    AdRun r;
    r.Line("ads latency first 0.25");
    auto ad = ads::Network().first().CreateRewardedAd("unit");
    // These are atomics because the handler runs on the worker thread while the test reads them
    // from the main one.
    std::atomic<int> raised{0};
    std::atomic<bool> onMain{false};
    const auto mainId = std::this_thread::get_id();
    ad->OnAdLoaded.Subscribe([&] {
        onMain = std::this_thread::get_id() == mainId;
        ++raised;
    });
    // The handler is subscribed before the load starts, so the event cannot be missed.
    ad->LoadAd(ads::AdRequest::Builder().Build());
    r.Line("wait 0.2333");  // frame 14: not due yet
    EXPECT_EQ(raised.load(), 0);
    EXPECT_FALSE(ad->IsLoaded());
    r.Line("wait 0.0167");  // frame 15: due; the hand-off waits for the worker
    EXPECT_EQ(raised.load(), 1);
    // onMain also starts as false, so this check carries weight only together with the count of
    // one above.
    EXPECT_FALSE(onMain.load());
    EXPECT_TRUE(ad->IsLoaded());
}

TEST(adsHolders, GameCodeRunsOnTheMainLoopAFrameAfterTheSdkEvent) {
    // The worker raises each event while the main loop waits, so a holder that ran game
    // code straight from the event would show its effect in the same frame, and no race
    // detector would see it. A holder that posts shows it one frame later.
    struct Case {
        // `raised` tells that the SDK side has had its event, `acted` that the game code has
        // answered it. `lines` are run before the scene loads, and `request` asks for a rewarded
        // video once the ads are in.
        const char* name;
        std::vector<std::string> lines;
        bool request;
        std::function<bool(AdRun&)> raised;
        std::function<bool(AdRun&)> acted;
    };
    const Case cases[] = {
        {"first network loaded",
         {},
         false,
         [](AdRun&) { return AdmobRewardAds::Inst->rewardedAd && AdmobRewardAds::Inst->rewardedAd->IsLoaded(); },
         [](AdRun& r) { return r.Logged("HandleRewardedAdLoaded event received"); }},
        {"second network ready",
         {},
         false,
         [](AdRun&) { return RewardAds::Inst->IsRewardAvailable(); },
         [](AdRun& r) { return r.Logged("RewardAds: rewarded placement is ready"); }},
        {"first network reward",
         {"ads fill second 0"},
         true,
         [](AdRun& r) { return CountdownText(r.engine()) == "Reward earned"; },
         [](AdRun& r) { return r.Coins() == Progress::COIN_PER_REWARD; }},
        {"first network failed show",
         {"ads fill second 0", "ads fail-show first"},
         true,
         [](AdRun&) { return true; },
         [](AdRun& r) { return r.Logged("Reward Failed"); }},
        {"second network finished",
         {"ads fill first 0"},
         true,
         [](AdRun&) { return ads::Network().AdShowing().empty(); },
         [](AdRun& r) { return r.Coins() == Progress::COIN_PER_REWARD; }},
        {"second network skipped",
         {"ads fill first 0", "ads result Skipped"},
         true,
         [](AdRun&) { return ads::Network().AdShowing().empty(); },
         [](AdRun& r) { return r.Logged("Reward Failed"); }},
    };
    for (const auto& c : cases) {
        AdRun r;
        for (const auto& l : c.lines) r.Line(l);
        r.Line("set CURRENT_LEVEL_0 1");
        // Starting from zero makes the coin total equal to one reward only if exactly one was
        // paid.
        r.Line("set TOTAL_COIN 0");
        r.Line("load GameScene");
        // The cases without a request watch the loads that the scene itself starts, so nothing may
        // be waited for before the loop.
        if (c.request) {
            r.Line("wait 1");
            AdRouting::CallReward();
        }
        int frames = 0;
        // Steps one frame at a time to stop on the very frame of the event. The limit of 600
        // frames is ten seconds, longer than a whole test video. The failed show is raised at
        // once, so its case passes through here without a step.
        while (!c.raised(r) && frames < 600) {
            r.Line("wait 0.0167");
            ++frames;
        }
        ASSERT_LT(frames, 600) << c.name;
        // On the frame of the event the game must not have reacted yet; one frame later it must
        // have. Both halves are needed, as either alone would also pass for a holder that acts too
        // early or too late.
        EXPECT_FALSE(c.acted(r)) << c.name;
        r.Line("wait 0.0167");
        EXPECT_TRUE(c.acted(r)) << c.name;
    }
}

// Follows handles through loading, showing and destroying. An ad can be shown once: as soon as it
// is on screen its handle reports not loaded, and a new load is needed.
TEST(adsNetwork, SpentHandlesReportNotLoaded) {
    AdRun r;  // no scene: no holder makes loads of its own
    ads::FirstSdk& first = ads::Network().first();
    const auto req = ads::AdRequest::Builder().Build();

    auto rewarded = first.CreateRewardedAd("r");
    std::atomic<int> failedToShow{0};
    rewarded->OnAdFailedToShow.Subscribe([&](std::string) { ++failedToShow; });
    rewarded->Show();  // not loaded: a real SDK refuses too
    // The refusal arrives during Show itself, with no frame run in between.
    EXPECT_EQ(failedToShow.load(), 1);
    rewarded->LoadAd(req);
    EXPECT_FALSE(rewarded->IsLoaded());  // still loading
    r.Line("wait 0.6");
    EXPECT_TRUE(rewarded->IsLoaded());
    rewarded->Show();
    EXPECT_FALSE(rewarded->IsLoaded());
    EXPECT_EQ(ads::Network().AdShowing(), "first-rewarded");
    r.Line("click TestAd.btnClose");

    auto inter = first.CreateInterstitialAd("i");
    inter->LoadAd(req);
    r.Line("wait 0.6");
    EXPECT_TRUE(inter->IsLoaded());
    inter->Show();
    // Destroying the handle while its ad is up ends the handle, not the ad, so the ad still has to
    // be closed by a click further down.
    inter->Destroy();
    EXPECT_FALSE(inter->IsLoaded());
    EXPECT_EQ(ads::Network().AdShowing(), "first-interstitial");  // shows in full all the same
    inter->LoadAd(req);  // a destroyed handle loads nothing
    r.Line("wait 0.6");
    EXPECT_FALSE(inter->IsLoaded());
    r.Line("click TestAd.btnClose");
    EXPECT_EQ(ads::Network().AdShowing(), "");

    ads::SecondSdk& second = ads::Network().second();
    EXPECT_FALSE(second.IsInitialized());
    // The second network is asked by placement name. Initialising it also fetches the video, so
    // after the wait it is both initialised and ready.
    second.Initialize("g", false);
    second.Initialize("g", false);  // repeated: harmless
    r.Line("wait 0.6");
    EXPECT_TRUE(second.IsInitialized());
    EXPECT_TRUE(second.IsReady("rewardedVideo"));
    EXPECT_FALSE(second.IsReady("otherPlacement"));
    second.Show("rewardedVideo");
    // Showing uses up the video, and the placement is not ready again until another Initialize and
    // its wait.
    EXPECT_FALSE(second.IsReady("rewardedVideo"));
    EXPECT_EQ(ads::Network().AdShowing(), "second-rewarded");
    second.Initialize("g", false);  // gets a video ready again
    r.Line("wait 0.6");
    EXPECT_TRUE(second.IsReady("rewardedVideo"));
}

TEST(adsNetwork, BannerShowsOnlyWhenLoadedAndShown) {
    AdRun r;
    auto banner = ads::Network().first().CreateBannerView("b", ads::AdSize::SmartBanner, ads::AdPosition::Bottom);
    banner->LoadAd(ads::AdRequest::Builder().Build());
    // Hide followed by Show before the load has finished leaves the banner wanted, so it appears
    // by itself once it is loaded.
    banner->Hide();
    banner->Show();
    EXPECT_FALSE(ads::Network().BannerOnScreen());  // not loaded yet
    r.Line("wait 0.6");
    EXPECT_TRUE(ads::Network().BannerOnScreen());  // appears when it arrives
    banner->Hide();
    EXPECT_FALSE(ads::Network().BannerOnScreen());
    // Shown again first, so that the check below proves that Destroy removes the banner; a hidden
    // one would be off the screen anyway.
    banner->Show();
    banner->Destroy();
    EXPECT_FALSE(ads::Network().BannerOnScreen());
}

TEST(adsNetwork, ShutdownStopsEveryEvent) {
    AdRun r;
    r.Line("set CURRENT_LEVEL_0 1");
    r.Line("load GameScene");
    r.Line("wait 0.2");
    r.Log();
    // Comes only 0.2 after the scene load, while its ad loads are still under way. The wait of 2
    // that follows would be long enough for them to arrive if any event could still be raised.
    ads::Network().Shutdown();
    r.Line("wait 2");
    const auto log = r.Log();
    EXPECT_EQ(Count(log, "HandleRewardedAdLoaded event received"), 0u);
    EXPECT_EQ(Count(log, "RewardAds: rewarded placement is ready"), 0u);
    // The holder still has its ad object after the shutdown, and asking it must answer not loaded.
    EXPECT_FALSE(AdmobRewardAds::Inst->rewardedAd->IsLoaded());
    EXPECT_NE(r.Refused("ads fill all 0").find("shut down"), std::string::npos);
}

TEST(adsNetwork, ShutdownTakesTheTestAdOffTheScreen) {
    AdRun r;
    // With the second network empty the routing has to take the first, so no draw needs to be
    // queued.
    r.Line("ads fill second 0");
    PuzzleWithAdsLoaded(r);
    AdRouting::CallReward();
    ASSERT_EQ(ads::Network().AdShowing(), "first-rewarded");
    ads::Network().Shutdown();
    EXPECT_EQ(ads::Network().AdShowing(), "");
    // Longer than the video would have run, so a countdown or a reward left over from it would
    // have had its time. The refused click shows that the ad's button is gone as well.
    r.Line("wait 6");
    EXPECT_NE(r.Refused("click TestAd.btnClose").find("no target"), std::string::npos);
}

TEST(adsHolders, RewardAdsListensOnceWhenTheSdkIsAlreadyUp) {
    // With no listener a finished video would pay nothing; with two it would pay twice.
    AdRun r;
    r.Line("ads fill first 0");
    // The SDK is brought up before any scene exists, so the holder finds it already initialised
    // when the puzzle screen creates it.
    ads::Network().second().Initialize("4120057", false);
    r.Line("wait 1");
    ASSERT_TRUE(ads::Network().second().IsInitialized());
    PuzzleWithAdsLoaded(r);
    // Confirms that the holder went the way this test is about; otherwise the payment below would
    // prove nothing about it.
    EXPECT_EQ(Count(r.Log(), "RewardAds: already initialised"), 1u);
    r.Line("set TOTAL_COIN 0");
    AdRouting::CallReward();
    ASSERT_EQ(ads::Network().AdShowing(), "second-rewarded");
    // Long enough for the video to end by itself and for the posted reward to be paid on a later
    // frame.
    r.Line("wait 5.1");
    EXPECT_EQ(r.Coins(), Progress::COIN_PER_REWARD);
}

// Brings the two interstitial slots into different states, slot 0 loaded and slot 1 failed, then
// checks by object address which of them CreateAds replaces.
TEST(adsHolders, CreateAdsReloadsOnlyTheSlotsNotLoaded) {
    AdRun r;
    r.Line("ads fill first 0");
    r.Line("load HomeScene");
    InterAdsDouble* ads = InterAdsDouble::Inst;
    ASSERT_TRUE(ads);
    AdRouting::CreateAds();
    r.Line("wait 0.6");  // both slots failed
    r.Line("ads fill first 100");
    // Fill is back at 100, but just slot 0 is asked for again, so slot 1 stays in its failed
    // state.
    ads->ReRequest(0);
    r.Line("wait 0.6");
    ASSERT_TRUE(ads->IsThisInterAvailable(0));
    ASSERT_FALSE(ads->IsThisInterAvailable(1));
    // These pointers serve for comparison alone. An unchanged address means that the slot kept its
    // ad, a changed one that CreateAds put a new object there.
    const auto* slot0 = ads->interstitials[0].get();
    const auto* slot1 = ads->interstitials[1].get();
    AdRouting::CreateAds();
    EXPECT_EQ(ads->interstitials[0].get(), slot0);
    EXPECT_NE(ads->interstitials[1].get(), slot1);
    r.Line("wait 0.6");
    // Both loaded: nothing is replaced, and the show takes slot 0 and keeps slot 1.
    slot1 = ads->interstitials[1].get();
    AdRouting::CreateAds();
    EXPECT_EQ(ads->interstitials[0].get(), slot0);
    EXPECT_EQ(ads->interstitials[1].get(), slot1);
    AdRouting::ShowAds();
    // The shown ad is used up, so its slot no longer counts as available.
    EXPECT_FALSE(ads->IsThisInterAvailable(0));
    EXPECT_TRUE(ads->IsThisInterAvailable(1));
}

// The home screen creates the holder with both slots empty. The first ShowAds then has nothing to
// show, and the call itself starts the loads, with no CreateAds before it.
TEST(adsHolders, ShowAdsBeforeAnyLoadShowsNothingAndLoadsBoth) {
    AdRun r;
    r.Line("load HomeScene");
    InterAdsDouble* ads = InterAdsDouble::Inst;
    // The holder is tested first in the condition, so a missing one ends the test here and its
    // slots are not touched.
    ASSERT_TRUE(ads && !ads->interstitials[0] && !ads->interstitials[1]);
    AdRouting::ShowAds();
    EXPECT_EQ(ads::Network().AdShowing(), "");
    r.Line("wait 0.6");
    EXPECT_TRUE(ads->IsThisInterAvailable(0));
    EXPECT_TRUE(ads->IsThisInterAvailable(1));
}

}  // namespace pt
