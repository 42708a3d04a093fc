// A bot that plays the shipped levels through the driver, in-process, with the test ad
// networks on, and keeps a ledger of what the game owes it.
//
//   soak_bot [--levels-per-type N] [--seed S] [--store FILE] [--levels DIR]
//
// It mixes wrong traces, backtracking, hints, settings, restarts, home trips and rewarded
// videos into the play. At the end the coins must equal 5 per level advanced + 200 per
// paid reward - 100 per hint charged; every level it played was completed exactly once;
// with every level played, each DONE_ALL flag is set; and no error line was logged.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/Progress.h"
#include "platform/script/driver.h"
#include "platform/levels.h"
#include "platform/options.h"
#include "platform/script/session.h"
#include "screens/GameScene.h"
#include "puzzle/Level.h"

using json = nlohmann::json;

namespace {

const char* const kTypeButtons[3] = {"HomeScene.btnAnto", "HomeScene.btnHomo", "HomeScene.btnSyno"};

struct Ledger {
    long advanced = 0, completions = 0, hints = 0, rewards = 0, wrongTraces = 0, backtracks = 0;
    long settingsVisits = 0, homeTrips = 0, restarts = 0, resets = 0, interstitials = 0, rates = 0;
    long unpaidVideos = 0, noVideo = 0;
};

class Bot {
public:
    Bot(pt::Options opts, unsigned seed) : opts_(std::move(opts)), rng_(seed) { Launch(); }

    int failures = 0;
    Ledger ledger;

    void Fail(const std::string& why) {
        std::fprintf(stderr, "soak: %s (type %d, level %d)\n", why.c_str(), type_, Level());
        ++failures;
        if (failures > 20) {
            std::fprintf(stderr, "soak: too many failures, stopping\n");
            std::exit(1);
        }
    }

    // Runs one line; it must not be refused.
    void Do(const std::string& line) {
        std::string out;
        if (!session_->RunLine(line, ++lineNo_, out)) {
            std::string state;
            session_->RunLine("dump", ++lineNo_, state);
            Fail("refused: " + line + " -> " + out + "  in " + state.substr(0, 1500));
        }
    }
    json Dump() {
        std::string out;
        session_->RunLine("dump", ++lineNo_, out);
        json j = json::parse(out);
        for (auto& l : j["log"]) {
            const std::string s = l.get<std::string>();
            if (s.rfind("E ", 0) == 0) Fail("error line: " + s);
        }
        return j;
    }
    int Coins() { return session_->engine().store().GetInt(pt::Progress::KEY_TOTAL_COIN); }
    int Get(const std::string& k) { return session_->engine().store().GetInt(k); }
    int Level() { return session_ ? Get("CURRENT_LEVEL_" + std::to_string(type_)) : -1; }
    bool Chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(rng_) < percent; }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // The app's launch: title, play, home, the type's button.
    void Launch() {
        session_ = std::make_unique<pt::ScriptSession>(opts_);
        Do("start");
        Do("click StartScene.btnPlay");
    }
    void EnterType(int type) {
        type_ = type;
        if (Dump()["scene"] != "HomeScene") Fail("not on the home screen");
        Do(std::string("click ") + kTypeButtons[type]);
        OnPuzzle();
    }
    // On a fresh puzzle screen: the first level opens with the definition dialog.
    void OnPuzzle() {
        json d = Dump();
        if (d["scene"] != "GameScene") Fail("expected the puzzle screen, got " + d["scene"].dump());
        if (Shown(d, "GameFace.canvasRequests")) Do(Chance(50) ? "click Requests.btnClose" : "click Requests.btnOK");
    }
    static bool Shown(const json& d, const std::string& what) {
        const json& shown = d["shown"];
        return std::any_of(shown.begin(), shown.end(), [&](const json& s) { return s == what; });
    }

    pt::GameScene& Scene() { return *pt::GameScene::Inst; }
    static std::string Cell(const pt::CellIndex& c) { return pt::CellName(c); }
    const pt::Board& Board() { return *Scene().board(); }

    // A trace that stops one cell short of the answer: nothing is paid, nothing moves
    // (unless those letters are another right answer, as TO is for two-too).
    void WrongTrace() {
        auto path = Board().answerPath();
        if (path.size() < 2) return;
        std::string shorter;
        for (size_t i = 0; i + 1 < path.size(); ++i) shorter += Board().Letter(path[i]);
        if (Board().Accepts(shorter)) return;
        const int before = Coins(), level = Level();
        Do("press " + Cell(path[0]));
        for (size_t i = 1; i + 1 < path.size(); ++i) Do("slide " + Cell(path[i]));
        Do("release");
        Do("wait 3");
        if (Coins() != before || Level() != level || Board().solved()) Fail("a wrong trace was accepted");
        ++ledger.wrongTraces;
    }
    // The answer, with a step back along the way.
    void BacktrackSolve() {
        auto path = Board().answerPath();
        const size_t k = 1 + static_cast<size_t>(Pick(static_cast<int>(path.size() - 1)));
        Do("press " + Cell(path[0]));
        for (size_t i = 1; i <= k; ++i) Do("slide " + Cell(path[i]));
        const size_t back = static_cast<size_t>(Pick(static_cast<int>(k)));
        Do("slide " + Cell(path[back]));
        if (Board().trace().size() != back + 1) Fail("backtracking did not shorten the trace");
        for (size_t i = back + 1; i < path.size(); ++i) Do("slide " + Cell(path[i]));
        Do("release");
        ++ledger.backtracks;
    }

    // Watches whatever rewarded video comes up; true when it paid.
    bool WatchVideo(int before) {
        Do("wait 0.2");
        json d = Dump();
        const std::string showing = d["adShowing"].is_null() ? "" : d["adShowing"].get<std::string>();
        if (showing.empty()) {
            // No video was ready: the dialog stays; close it and go on.
            ++ledger.noVideo;
            if (Shown(d, "GameFace.canvasRequests")) Do("click Requests.btnClose");
            return false;
        }
        // Now and then the player gives up on the video: nothing is paid.
        const bool quit = Chance(15);
        if (showing == "first-rewarded") {
            Do(quit ? "wait 2" : "wait 5.2");
            Do("click TestAd.btnClose");
        } else if (showing == "second-rewarded") {
            if (quit) {
                Do("wait 2");
                Do("click TestAd.btnSkip");
            } else {
                Do("wait 5.2");  // ends by itself
            }
        } else {
            Fail("unexpected ad on screen: " + showing);
        }
        Do("wait 0.2");
        const int delta = Coins() - before;
        if (delta == pt::Progress::COIN_PER_REWARD) {
            ++ledger.rewards;
            return true;
        }
        if (delta != 0 || !quit) Fail("a video paid " + std::to_string(delta));
        ++ledger.unpaidVideos;
        d = Dump();
        if (Shown(d, "GameFace.canvasRequests")) Do("click Requests.btnClose");
        return false;
    }

    void Hint() {
        // Let the ad loads of a fresh screen come in first, as a player would.
        Do("wait 0.6");
        const int before = Coins();
        const size_t hintedBefore = Hinted();
        Do("click GameFace.btnHint");
        json d = Dump();
        if (!Shown(d, "GameFace.canvasRequests")) {
            Fail("no hint dialog");
            return;
        }
        if (Chance(15)) {  // changes their mind
            Do("click Requests.btnClose");
            return;
        }
        Do("click Requests.btnOK");
        if (before >= pt::Progress::COIN_PER_HINT) {
            Do("wait 0.5");
            const int delta = Coins() - before;
            if (delta == -pt::Progress::COIN_PER_HINT) {
                ++ledger.hints;
                if (Hinted() != hintedBefore + 1) Fail("a paid hint revealed no letter");
            } else if (delta != 0 || Hinted() != hintedBefore) {
                Fail("a hint cost " + std::to_string(-delta));
            }
        } else {
            WatchVideo(before);
        }
    }
    size_t Hinted() { return Board().RevealedCells().size(); }

    // The settings panel, and one of its buttons. Returns false when the screen was left.
    bool Settings() {
        ++ledger.settingsVisits;
        Do("click GameFace.btnSettings");
        json d = Dump();
        if (d["texts"]["Settings.txtTotalCoin"] != std::to_string(Coins())) Fail("settings show the wrong coins");
        switch (Pick(6)) {
            case 0: Do("click Settings.btnClose"); return true;
            case 1: {
                Do("wait 0.6");
                const int before = Coins();
                Do("click Settings.btnMoreCoin");
                Do("click Requests.btnOK");
                WatchVideo(before);
                return true;
            }
            case 2:
                Do("click Settings.btnHowToPlay");
                Do("click Requests.btnOK");
                return true;
            case 3:
                ++ledger.rates;
                Do("click Settings.btnRate");
                Do("click Settings.btnClose");
                return true;
            case 4:
                ++ledger.resets;
                Do("click Settings.btnReset");
                OnPuzzle();
                return true;
            default:
                ++ledger.homeTrips;
                Do("click Settings.btnHome");
                EnterType(type_);
                return true;
        }
    }

    void Restart() {
        ++ledger.restarts;
        session_.reset();
        Launch();
        EnterType(type_);
    }

    // Plays the current level to its end. Returns false when the type is done.
    bool PlayLevel(int maxLevel, std::set<int>& done) {
        const int level = Level();
        const int count = Get(pt::Progress::KEY_COUNT_DONE);
        if (!pt::GameScene::Inst || !Scene().board()) {
            Fail("no board");
            return false;
        }
        // Some levels are played with no ad fills at all.
        const bool dry = Chance(5);
        if (dry) Do("ads fill all 0");
        for (int extra = Pick(4); extra > 0; --extra) {
            const int r = Pick(100);
            if (r < 30)
                WrongTrace();
            else if (r < 55)
                Hint();
            else if (r < 75)
                Settings();
            else if (r < 80)
                Restart();
            else
                Do("wait " + std::to_string(Pick(3)));
            if (!pt::GameScene::Inst || Level() != level) {
                Fail("the level moved without being solved");
                return false;
            }
            if (Dump()["adShowing"].is_string()) Fail("an ad was left on screen");
        }
        if (dry) Do("ads fill all 100");
        const int coins = Coins();
        if (Chance(40))
            BacktrackSolve();
        else
            Do("trace " + Board().answer());
        if (!Board().solved()) {
            Fail("the answer was not accepted");
            return false;
        }
        // The answer again before the success panel covers the board: it must not pay twice.
        if (Chance(10)) Do("trace " + Board().answer());
        Do("wait 2.6");
        json d = Dump();
        if (!Shown(d, "GameFace.canvasSuccess")) Fail("no success panel");
        const bool last = level == maxLevel - 1;
        if (!done.insert(level).second) Fail("level completed twice");
        ++ledger.completions;
        if (Get(pt::Progress::KEY_COUNT_DONE) != count + 1) Fail("COUNT_DONE did not go up by one");
        if (last) {
            if (Level() != level || Coins() != coins || Get("DONE_ALL_" + std::to_string(type_)) != 1)
                Fail("the last level did not finish the type");
        } else {
            ++ledger.advanced;
            if (Level() != level + 1 || Coins() != coins + pt::Progress::COIN_PER_LEVEL) Fail("the level was not paid");
        }
        // Every third completion brings an interstitial a moment later.
        Do("wait 0.3");
        d = Dump();
        if (d["adShowing"].is_string()) {
            if (d["adShowing"] != "first-interstitial") Fail("unexpected ad " + d["adShowing"].dump());
            ++ledger.interstitials;
            Do("click TestAd.btnClose");
        }
        if (Chance(10)) {
            Do("click Success.btnHome");
            ++ledger.homeTrips;
            if (last) return false;
            EnterType(type_);
            return true;
        }
        Do("click Success.btnNext");
        if (last) {
            if (Dump()["scene"] != "HomeScene") Fail("after the last level the game did not go home");
            return false;
        }
        OnPuzzle();
        return true;
    }

    int type_ = 0;

private:
    pt::Options opts_;
    std::mt19937 rng_;
    std::unique_ptr<pt::ScriptSession> session_;
    long lineNo_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int perType = 1 << 30;
    unsigned seed = 1;
    std::string store, levelsDir;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--levels-per-type")
            perType = std::atoi(argv[i + 1]);
        else if (a == "--seed")
            seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (a == "--store")
            store = argv[i + 1];
        else if (a == "--levels")
            levelsDir = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: soak_bot [--levels-per-type N] [--seed S] [--store FILE] [--levels DIR]\n");
            return 2;
        }
    }
    std::string tmpDir;
    if (store.empty()) {
        char t[] = "/tmp/pairtrace-soak-XXXXXX";
        if (!mkdtemp(t)) return 2;
        tmpDir = t;
        store = tmpDir + "/progress.store";
    }
    pt::Options opts;
    opts.ads = "test";
    opts.store = store;
    opts.seed = seed;
    if (!levelsDir.empty()) opts.levels = levelsDir;
    // The game's level counts and the files must agree, or the last levels cannot be reached.
    const pt::GameCatalog files = levelsDir.empty() ? pt::BuiltInCatalog() : pt::CatalogFromDir(levelsDir);
    int mismatched = 0;
    for (size_t t = 0; t < files.types.size(); ++t) {
        const pt::TextAsset& file = files.levels[t];
        const size_t lines = pt::ReadLevelLines(file).size();
        if (lines != static_cast<size_t>(files.types[t].levelCount)) {
            std::fprintf(stderr, "soak: %s has %zu lines, the game counts %d levels\n", file.name.c_str(), lines,
                         files.types[t].levelCount);
            ++mismatched;
        }
    }
    const auto started = std::chrono::steady_clock::now();
    Bot bot(opts, seed);
    int played[3] = {0, 0, 0};
    for (int type = 0; type < 3; ++type) {
        const int maxLevel = files.types[static_cast<size_t>(type)].levelCount;
        std::set<int> done;
        bot.EnterType(type);
        while (played[type] < perType && bot.PlayLevel(maxLevel, done)) ++played[type];
        if (played[type] < perType) ++played[type];  // the last level ended the loop
        // Leave for the next type through the home screen.
        if (bot.Dump()["scene"] == "GameScene") {
            bot.Do("click GameFace.btnSettings");
            bot.Do("click Settings.btnHome");
        }
        if (static_cast<int>(done.size()) != played[type]) bot.Fail("levels played and completed differ");
        const bool all = played[type] >= maxLevel;
        const int flag = bot.Get("DONE_ALL_" + std::to_string(type));
        if (all != (flag == 1)) bot.Fail("DONE_ALL_" + std::to_string(type) + " is " + std::to_string(flag));
        const int want = all ? maxLevel - 1 : played[type];
        if (bot.Get("CURRENT_LEVEL_" + std::to_string(type)) != want) bot.Fail("the type's level is off");
    }
    const Ledger& l = bot.ledger;
    const long owed = l.advanced * pt::Progress::COIN_PER_LEVEL + l.rewards * pt::Progress::COIN_PER_REWARD -
                      l.hints * pt::Progress::COIN_PER_HINT;
    if (bot.Coins() != owed)
        bot.Fail("coins " + std::to_string(bot.Coins()) + ", the ledger says " + std::to_string(owed));
    if (bot.Get(pt::Progress::KEY_COUNT_DONE) != l.completions) bot.Fail("COUNT_DONE differs from the completions");
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "soak: %d+%d+%d levels (seed %u) in %.1f s: %ld completions, %ld advanced, %ld hints, %ld rewards "
        "(%ld videos unpaid, %ld times no video), %ld interstitials, %ld wrong traces, %ld backtracks, "
        "%ld settings visits, %ld resets, %ld home trips, %ld restarts, %ld rate taps; coins %d; %d failures\n",
        played[0], played[1], played[2], seed, secs, l.completions, l.advanced, l.hints, l.rewards, l.unpaidVideos,
        l.noVideo, l.interstitials, l.wrongTraces, l.backtracks, l.settingsVisits, l.resets, l.homeTrips, l.restarts,
        l.rates, bot.Coins(), bot.failures);
    if (!tmpDir.empty()) std::filesystem::remove_all(tmpDir);
    return bot.failures == 0 && mismatched == 0 ? 0 : 1;
}
