/*
 * Runs the shared state behind the test ads: the settings, the single full-screen ad, the banner
 * strip and the delivery of events. Delayed work goes through After and events go through Raise to
 * a worker; neither runs its callback once stopped is set. Open puts an ad up and stores its close
 * and skip callbacks, and CloseAd or the destruction of the ad's object clears them again. Command
 * changes the settings, among them the fill rate that DrawFill reads.
 */
#include "ads/standin/TestCore.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/engine.h"

namespace pt::ads {

using standin::Net;

bool TestNetwork::Core::DrawFill(Net n) {
    const double f = cfg[n].fill;
    if (f >= 100) return true;
    if (f <= 0) return false;
    return fills.Range(0, 10000) < static_cast<int>(std::lround(f * 100));
}

void TestNetwork::Core::After(double delay, GameObject* owner, Callback<void(Core&)> f) {
    // The task holds Core weakly, so a pending delay neither keeps it alive nor touches it once
    // gone. self must already refer to this Core, or lock() fails and f never runs.
    std::weak_ptr<Core> weak = self;
    Engine::Get().StartTask(owner, delay, [weak, f = std::move(f)] {
        if (auto c = weak.lock(); c && !c->stopped) f(*c);
    });
}

void TestNetwork::Core::Raise(Callback<void()> event) {
    if (stopped) return;
    // Blocks the caller while the worker runs the handlers. The second look at stopped keeps a
    // shutdown during the wait from being logged as a late event.
    if (!worker.RunAndWait(std::move(event)) && !stopped)
        Engine::Get().log().Warning("test ads: the worker did not raise an event in time");
}

void TestNetwork::Core::TellListeners(Callback<void(SecondListener&)> call) {
    // The list is copied before the worker gets it, so the loop does not read the shared one. Only
    // pointers are copied: each listener must outlive the call.
    Raise([ls = listeners, call = std::move(call)] {
        for (SecondListener* l : ls) call(*l);
    });
}

bool TestNetwork::Core::Open(const std::string& kind, const std::string& unit, const std::string& heading,
                             const std::string& detail, bool closable, bool skippable, Callback<void()> close,
                             Callback<void()> skip) {
    // One ad at a time: a second Open changes nothing and its callbacks are dropped.
    if (ad) return false;
    std::weak_ptr<Core> weak = self;
    auto tap = [weak](bool isClose) {
        auto c = weak.lock();
        if (!c || c->stopped) return;
        // Taken out of Core before the call, since the callback may reach CloseAd, which clears
        // onClose and onSkip; the local copy keeps the running function alive.
        Callback<void()> f = std::move(isClose ? c->onClose : c->onSkip);
        if (f) f();
    };
    ad = MakeTestAd(
        Engine::Get(), heading, detail, closable, skippable, [tap] { tap(true); }, [tap] { tap(false); });
    // Covers an ad destroyed by something other than CloseAd, so that ad does not dangle and a new
    // one can open.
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

void TestNetwork::Core::CloseAd() {
    if (!ad) return;
    GameObject* o = ad->gameObject;
    // Unhooked before Destroy: however late the object goes, its hook cannot wipe the state of an
    // ad opened in the meantime. The stored callbacks are discarded here, not run.
    ad->onDestroy = nullptr;
    ad = nullptr;
    showing.clear();
    showingUnit.clear();
    onClose = nullptr;
    onSkip = nullptr;
    Engine::Get().Destroy(o);
}

void TestNetwork::Core::Countdown(const std::string& prefix, Callback<void(Core&)> atEnd) {
    using standin::kShowSeconds;
    if (!ad) return;
    ad->txtCountdown->SetText(prefix + std::to_string(kShowSeconds));
    GameObject* owner = ad->gameObject;
    // Queues every tick up front. If kShowSeconds were 5, the text would start at 5, show 4 after
    // one second and 1 after four, and atEnd would run at five.
    for (int s = 1; s < kShowSeconds; ++s)
        After(s, owner, [prefix, left = kShowSeconds - s](Core& c) {
            if (c.ad) c.ad->txtCountdown->SetText(prefix + std::to_string(left));
        });
    After(kShowSeconds, owner, std::move(atEnd));
}

void TestNetwork::Core::UpdateBanner() {
    // A hidden banner stays hidden when its ad arrives; a shown one appears then.
    bool on = false;
    // All banners share one strip, shown if at least one live banner is both visible and loaded.
    // Expired entries are skipped.
    for (auto& w : banners)
        if (auto b = w.lock(); b && b->visible && b->state == standin::State::Loaded) on = true;
    bannerOnScreen = on;
    // With nothing to show and no strip yet, none is built; an existing one goes on to be switched
    // off.
    if (!on && !strip) return;
    Engine& e = Engine::Get();
    if (!strip) {
        strip = MakeTestBannerStrip(e);
        std::weak_ptr<Core> weak = self;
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
    CloseAd();
    if (strip) {
        GameObject* o = strip->gameObject;
        // Unhooked first, as in CloseAd, so a late destruction cannot clear the pointer to a newer
        // strip.
        strip->onDestroy = nullptr;
        strip = nullptr;
        Engine::Get().Destroy(o);
    }
    bannerOnScreen = false;
}

// The steering commands.
namespace {

bool ParseNets(const std::string& s, std::vector<Net>& out) {
    if (s == "first")
        out = {standin::kFirst};
    else if (s == "second")
        out = {standin::kSecond};
    else if (s == "all")
        out = {standin::kFirst, standin::kSecond};
    else
        return false;
    return true;
}

// Accepts a number only if it uses up the whole string, so "50%" fails, and so do "nan" and
// "1e400", which is infinite as a double. The bounds are inclusive. out may be overwritten even
// when the result is false.
bool ParseNumber(const std::string& s, double lo, double hi, double& out) {
    if (s.empty() || s.size() > 32) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out) && out >= lo && out <= hi;
}

}  // namespace

// Handles one steering line already split into words, with the setting's name in w[1], as in "ads
// fill first 40". A line is checked in full before anything is stored, so a rejected one leaves
// the settings as they were and only fills in error.
bool TestNetwork::Core::Command(const std::vector<std::string>& w, std::string& error) {
    const std::string what = w.size() > 1 ? w[1] : std::string();
    std::vector<Net> nets;
    double value = 0;
    if (what == "fill" || what == "latency") {
        const bool fill = what == "fill";
        if (w.size() != 4 || !ParseNets(w[2], nets) || !ParseNumber(w[3], 0, fill ? 100 : 3600, value)) {
            error = fill ? "ads fill takes first, second or all and a percentage from 0 to 100"
                         : "ads latency takes first, second or all and seconds from 0 to 3600";
            return false;
        }
        // The conditional yields the field itself, so the value is assigned to fill or latency of
        // each chosen network.
        for (Net n : nets) (fill ? cfg[n].fill : cfg[n].latency) = value;
        return true;
    }
    if (what == "fail-show") {
        if (w.size() != 3 || !ParseNets(w[2], nets)) {
            error = "ads fail-show takes first, second or all";
            return false;
        }
        for (Net n : nets) cfg[n].failNextShow = true;
        return true;
    }
    if (what == "result") {
        if (w.size() == 3 && w[2] == "Finished")
            nextResult = ShowResult::Finished;
        else if (w.size() == 3 && w[2] == "Skipped")
            nextResult = ShowResult::Skipped;
        else if (w.size() == 3 && w[2] == "Failed")
            nextResult = ShowResult::Failed;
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

}  // namespace pt::ads
