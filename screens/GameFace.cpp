/*
 * Shows the level title and coin balance, and turns button taps into settings or request dialogs.
 * The title methods also choose the gameType_ that ShowDef later reads. Both buttons share
 * touchAllowed: a tap that gets through clears it, and further taps are ignored until it is set
 * again.
 */
#include "screens/GameFace.h"

#include "core/Progress.h"
#include "core/SingleInstance.h"
#include "engine/engine.h"
#include "puzzle/Progression.h"
#include "screens/AudioPlay.h"
#include "screens/HomeScene.h"
#include "screens/Requests.h"
#include "screens/Settings.h"

namespace pt {

GameFace* GameFace::Inst = nullptr;

namespace {
Requests* RequestsOf(GameObject* canvas) { return canvas ? canvas->Get<Requests>() : nullptr; }
}  // namespace

void GameFace::Awake() { ClaimInstance(this, false); }

void GameFace::OnDestroy() {
    // The listener captures this, so it must go before the object does, or a later coin change
    // would call into a dead object.
    Progress::RemoveListener(listener_);
    ReleaseInstance(this);
}

void GameFace::Start() {
    // The balance follows every change: a hint bought, a video watched, a level paid.
    auto showCoins = [this] {
        if (txtCoins) txtCoins->SetText(CoinLine(Progress::Coins()));
    };
    // The listener hears only later changes, so the first balance is drawn here.
    showCoins();
    listener_ = Progress::AddListener([showCoins](const std::string& key) {
        if (key == Progress::KEY_TOTAL_COIN) showCoins();
    });
    if (btnSettings) btnSettings->AddListener([this] { OnSettingsButton(); });
    if (btnHint) btnHint->AddListener([this] { OnHintButton(); });
}

void GameFace::Fields(FieldVisitor& v) {
    if (btnSettings) v.Object("btnSettings", btnSettings->gameObject);
    if (btnHint) v.Object("btnHint", btnHint->gameObject);
    v.TextField("txtGType", txtGType);
    v.TextField("txtCoins", txtCoins);
    v.Object("canvasSettings", canvasSettings);
    v.Object("canvasRequests", canvasRequests);
    v.Object("canvasSuccess", canvasSuccess);
}

void GameFace::ShowLevelTitle(const GameType& type, std::int32_t level) {
    // Keeps a pointer, not a copy, so the type must stay alive while this title is in use.
    gameType_ = &type;
    if (txtGType)
        txtGType->SetText(type.name + "-LEVEL " + std::to_string(static_cast<long long>(level) + 1) + "/" +
                          std::to_string(type.levelCount));
}

void GameFace::ShowDailyTitle(const GameType& type) {
    gameType_ = &type;
    // The home card shows the day; the title names the pair's list, in full-size type.
    if (txtGType) txtGType->SetText("DAILY PAIR \u00b7 " + type.name);
}

void GameFace::ShowPackTitle(const std::string& title, std::int32_t level, std::int32_t count) {
    gameType_ = nullptr;  // a pack has no definition of its own to show
    if (txtGType)
        txtGType->SetText(title + " " + std::to_string(static_cast<long long>(level) + 1) + "/" +
                          std::to_string(count));
}

void GameFace::ShowDef() {
    Progress::SetRequest(DEF);
    // After ShowPackTitle this is null, so no dialog opens.
    if (!gameType_) return;
    if (Requests* r = RequestsOf(canvasRequests)) r->ShowRequest(gameType_->shortName, gameType_->definition);
}

void GameFace::OnSettingsButton() {
    if (!touchAllowed) return;
    touchAllowed = false;
    ClickSound();
    if (canvasSettings)
        if (Settings* s = canvasSettings->Get<Settings>()) s->ShowCanvas();
}

void GameFace::OnHintButton() {
    if (!touchAllowed) return;
    ClickSound();
    touchAllowed = false;
    ShowHintRequest();
}

void GameFace::ShowHintRequest() {
    std::string title, body;
    // The stored request and the dialog's text are chosen together and must stay matched. No coins
    // are taken here; this only asks.
    if (Progression::CanAffordHint()) {
        Progress::SetRequest(Hint);
        title = "NEED HELP ?";
        body = "COST " + std::to_string(Progress::COIN_PER_HINT) + " COINS TO REVEAL A LETTER.";
    } else {
        Progress::SetRequest(MoreCoin);
        title = "NOT ENOUGH COIN!";
        body =
            "BUT YOU CAN WATCH A QUICK VIDEO TO HAVE +" + std::to_string(Progress::COIN_PER_REWARD) + " COINS REWARD.";
    }
    if (Requests* r = RequestsOf(canvasRequests)) r->ShowRequest(title, body);
}

void GameFace::MoreCoinRequest() {
    // Hides the settings panel first, so the request takes its place.
    if (canvasSettings) canvasSettings->SetActive(false);
    if (Requests* r = RequestsOf(canvasRequests))
        r->ShowRequest("WANT MORE COIN ?",
                       "WATCH A QUICK VIDEO TO HAVE +" + std::to_string(Progress::COIN_PER_REWARD) + " COINS REWARD.");
}

void GameFace::HowToPlayRequest() {
    if (canvasSettings) canvasSettings->SetActive(false);
    // The hook is optional and runs before the definition dialog opens.
    if (onHowToPlay) onHowToPlay();
    ShowDef();
}

}  // namespace pt
