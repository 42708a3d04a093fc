#include "screens/GameFace.h"

#include "core/Common.h"
#include "core/SingleInstance.h"
#include "engine/engine.h"
#include "puzzle/GameScene.h"
#include "screens/Requests.h"
#include "screens/Settings.h"

namespace pt {

GameFace* GameFace::Inst = nullptr;

namespace {
Requests* RequestsOf(GameObject* canvas) { return canvas ? canvas->Get<Requests>() : nullptr; }
}  // namespace

void GameFace::Awake() { ClaimInstance(this, false); }

void GameFace::OnDestroy() { ReleaseInstance(this); }

void GameFace::Start() {
    if (btnSettings) btnSettings->AddListener([this] { OnSettingsButton(); });
    if (btnHint) btnHint->AddListener([this] { OnHintButton(); });
}

void GameFace::Fields(FieldVisitor& v) {
    if (btnSettings) v.Object("btnSettings", btnSettings->gameObject);
    if (btnHint) v.Object("btnHint", btnHint->gameObject);
    v.TextField("txtGType", txtGType);
    v.Object("canvasSettings", canvasSettings);
    v.Object("canvasRequests", canvasRequests);
    v.Object("canvasSuccess", canvasSuccess);
}

void GameFace::OnSettingsButton() {
    GameScene* gs = GameScene::Inst;
    if (!gs || !gs->GetTouchAllowedState()) return;
    gs->SetTouchAllowedState(false);
    Common::ClickSound();
    if (canvasSettings)
        if (Settings* s = canvasSettings->Get<Settings>()) s->ShowCanvas();
}

void GameFace::OnHintButton() {
    GameScene* gs = GameScene::Inst;
    if (!gs || !gs->GetTouchAllowedState()) return;
    Common::ClickSound();
    gs->SetTouchAllowedState(false);
    ShowHintRequest();
}

void GameFace::ShowHintRequest() {
    const std::int32_t balance = Engine::Get().store().GetInt(Common::KEY_TOTAL_COIN);
    std::string title, body;
    if (balance >= Common::COIN_PER_HINT) {
        Common::SetInt(Common::KEY_REQUEST, Hint);
        title = "NEED HELP ?";
        body = "COST " + std::to_string(Common::COIN_PER_HINT) + " COINS TO REVEAL A LETTER.";
    } else {
        Common::SetInt(Common::KEY_REQUEST, MoreCoin);
        title = "NOT ENOUGH COIN!";
        body = "BUT YOU CAN WATCH A QUICK VIDEO TO HAVE +" + std::to_string(Common::COIN_PER_REWARD) +
               " COINS REWARD.";
    }
    if (Requests* r = RequestsOf(canvasRequests)) r->ShowRequest(title, body);
}

void GameFace::MoreCoinRequest() {
    if (canvasSettings) canvasSettings->SetActive(false);
    if (Requests* r = RequestsOf(canvasRequests))
        r->ShowRequest("WANT MORE COIN ?",
                       "WATCH A QUICK VIDEO TO HAVE +" + std::to_string(Common::COIN_PER_REWARD) + " COINS REWARD.");
}

void GameFace::HowToPlayRequest() {
    if (canvasSettings) canvasSettings->SetActive(false);
    if (GameScene::Inst) GameScene::Inst->ShowDef();
}

}  // namespace pt
