/*
 * Fills the game-type screen and turns its taps into a choice of puzzle. Start wires the buttons,
 * draws the lines once, then leaves two things to redraw them: a listener on Progress and a task
 * that sets itself again after each run. Both end in ShowProgress, which reads everything afresh
 * and keeps nothing between calls. A choice is handed on through state set in Progress, daily and
 * PackPlay just before GameScene loads, so those calls must stay ahead of LoadScene.
 */
#include "screens/HomeScene.h"

#include <cmath>

#include "core/Daily.h"
#include "core/Progress.h"
#include "engine/engine.h"
#include "puzzle/PackPlay.h"
#include "screens/AudioPlay.h"
#include "screens/Packs.h"
#include "screens/Settings.h"
#include "screens/StartScene.h"

namespace pt {

std::string CoinLine(std::int32_t coins) { return "COINS " + std::to_string(coins); }

void HomeScene::Awake() { SetUpCamera(); }

// The listener holds this, so it must go before the object does; otherwise the next change in
// Progress would call into a dead screen.
void HomeScene::OnDestroy() { Progress::RemoveListener(listener_); }

void HomeScene::Start() {
    // The button's place in the list is the game type's number, so a missing button is passed over
    // without moving the numbers of those after it.
    for (size_t i = 0; i < typeButtons.size(); ++i)
        if (Button* b = typeButtons[i])
            b->AddListener([this, i] {
                ClickSound();
                SelectGameType(static_cast<std::int32_t>(i));
            });
    if (btnDaily)
        btnDaily->AddListener([this] {
            ClickSound();
            SelectDaily();
        });
    if (btnSettings)
        btnSettings->AddListener([this] {
            ClickSound();
            if (Settings* s = canvasSettings ? canvasSettings->Get<Settings>() : nullptr) s->ShowCanvas();
        });
    if (btnPacks)
        btnPacks->AddListener([this] {
            ClickSound();
            if (packs) packs->ShowList();
        });
    ShowProgress();
    listener_ = Progress::AddListener([this](const std::string&) { ShowProgress(); });
    TickCountdown();
}

void HomeScene::TickCountdown() {
    // On the minute the countdown shows, and no frames in between; a day not yet solved
    // shows no countdown, and its line changes only at midnight.
    Engine& e = Engine::Get();
    // The wait is worked out anew on each run, because solving the day's pair switches it from one
    // wait until midnight to one wait a minute.
    const double left = e.SecondsToMidnight();
    const bool solved = Progress::GetInt(Progress::KEY_DAILY_LAST) == daily::DayNumber(e.Today());
    e.StartTask(gameObject, solved ? daily::UntilNextMinute(left) : left + daily::kPastTheMinute, [this] {
        ShowProgress();
        TickCountdown();
    });
}

// The level counts from 0: level 11 of 344 gives "LEVEL 12 / 344". It is widened before the 1 is
// added, so the largest 32-bit level cannot overflow.
std::string HomeScene::ProgressLine(const GameType& type, std::int32_t level, bool done) {
    const std::string count = std::to_string(type.levelCount);
    if (done) return "\u2713 " + count + " / " + count;
    return "LEVEL " + std::to_string(static_cast<long long>(level) + 1) + " / " + count;
}

std::string HomeScene::ProgressField(const GameType& type) {
    return "txt" + (type.button.rfind("btn", 0) == 0 ? type.button.substr(3) : type.button);
}

void HomeScene::ShowProgress() {
    // Stops at the shorter of the two lists, and does nothing without a table.
    for (size_t i = 0; gameTypes && i < typeProgress.size() && i < gameTypes->size(); ++i) {
        const auto t = static_cast<std::int32_t>(i);
        if (typeProgress[i])
            typeProgress[i]->SetText(ProgressLine((*gameTypes)[i], Progress::GetCurrLevel(t), Progress::GetDoneAll(t)));
    }
    if (txtCoins) txtCoins->SetText(CoinLine(Progress::Coins()));
    if (txtDaily) {
        const LocalDate today = Engine::Get().Today();
        const std::int32_t day = daily::DayNumber(today);
        const daily::Record r{Progress::GetInt(Progress::KEY_DAILY_STREAK), Progress::GetInt(Progress::KEY_DAILY_BEST),
                              Progress::GetInt(Progress::KEY_DAILY_LAST)};
        const std::int32_t streak = daily::CurrentStreak(r, day);
        // Solved today: the streak and the wait for the next pair; else the day to play.
        std::string line;
        // The same test as in TickCountdown, so the line has a countdown just when the task runs
        // by the minute.
        if (r.lastDay == day) {
            line = "\u2713 STREAK " + std::to_string(streak) + " \u00b7 " +
                   daily::NextPairIn(Engine::Get().SecondsToMidnight());
        } else {
            line = daily::ReadableDate(today);
            if (streak > 0) line += "  STREAK " + std::to_string(streak);
        }
        txtDaily->SetText(line);
    }
}

void HomeScene::Fields(FieldVisitor& v) {
    for (size_t i = 0; i < typeButtons.size() && gameTypes && i < gameTypes->size(); ++i)
        if (typeButtons[i]) v.Object((*gameTypes)[i].button.c_str(), typeButtons[i]->gameObject);
    if (btnDaily) v.Object("btnDaily", btnDaily->gameObject);
    // The names live in a member, so the pointers given to the visitor outlast this call. They are
    // rebuilt when the counts differ, and never outnumber typeProgress, which the loop below
    // indexes with them.
    if (progressFields_.size() != typeProgress.size()) {
        progressFields_.clear();
        for (size_t i = 0; gameTypes && i < typeProgress.size() && i < gameTypes->size(); ++i)
            progressFields_.push_back(ProgressField((*gameTypes)[i]));
    }
    for (size_t i = 0; i < progressFields_.size(); ++i) v.TextField(progressFields_[i].c_str(), typeProgress[i]);
    v.TextField("txtDaily", txtDaily);
    v.TextField("txtCoins", txtCoins);
    if (btnSettings) v.Object("btnSettings", btnSettings->gameObject);
    v.Object("canvasSettings", canvasSettings);
    v.Object("canvasRequests", canvasRequests);
    if (btnPacks) v.Object("btnPacks", btnPacks->gameObject);
    v.Object("canvasPacks", canvasPacks);
    v.Object("canvasOffer", canvasOffer);
}

void HomeScene::SelectGameType(std::int32_t type) {
    // Clears what an earlier daily or pack game may have left set, so that neither is still marked
    // as playing when the puzzle opens.
    daily::SetPlaying(false);
    PackPlay::SetPlaying(std::nullopt);
    Progress::SetGameType(type);
    Engine::Get().LoadScene("GameScene");
}

void HomeScene::SelectDaily() {
    daily::SetPlaying(true);
    PackPlay::SetPlaying(std::nullopt);
    Engine::Get().LoadScene("GameScene");
}

}  // namespace pt
