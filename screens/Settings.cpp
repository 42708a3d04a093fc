#include "screens/Settings.h"

#include "core/Common.h"
#include "engine/engine.h"
#include "puzzle/GameScene.h"
#include "screens/GameFace.h"

namespace pt {

void Settings::ShowCanvas() {
    CoinUpdate();
    gameObject->SetActive(true);
}

void Settings::CoinUpdate() {
    if (txtTotalCoin) txtTotalCoin->SetText(std::to_string(Common::GetInt(Common::KEY_TOTAL_COIN)));
}

void Settings::Start() {
    if (btnClose) btnClose->AddListener([this] { OnCloseButton(); });
    if (btnReset) btnReset->AddListener([this] { OnResetButton(); });
    if (btnRate) btnRate->AddListener([this] { OnRateButton(); });
    if (btnHome) btnHome->AddListener([this] { OnHomeButton(); });
    if (btnMoreCoin) btnMoreCoin->AddListener([this] { OnMoreCoinButton(); });
    if (btnHowToPlay) btnHowToPlay->AddListener([this] { OnHowToPlayButton(); });
}

void Settings::Fields(FieldVisitor& v) {
    v.TextField("txtTotalCoin", txtTotalCoin);
    const std::pair<const char*, Button*> buttons[] = {{"btnMoreCoin", btnMoreCoin}, {"btnReset", btnReset},
                                                       {"btnRate", btnRate},         {"btnHowToPlay", btnHowToPlay},
                                                       {"btnHome", btnHome},         {"btnClose", btnClose}};
    for (auto& [name, b] : buttons)
        if (b) v.Object(name, b->gameObject);
}

void Settings::OnCloseButton() {
    Common::ClickSound();
    if (GameScene::Inst) GameScene::Inst->SetTouchAllowedState(true);
    gameObject->SetActive(false);
}

void Settings::OnResetButton() {
    Common::ClickSound();
    Engine::Get().LoadScene("GameScene");
}

void Settings::OnRateButton() {
    Common::ClickSound();
    Common::Rate();
}

void Settings::OnHomeButton() {
    Common::ClickSound();
    Engine::Get().LoadScene("HomeScene");
}

void Settings::OnMoreCoinButton() {
    Common::ClickSound();
    Common::SetInt(Common::KEY_REQUEST, MoreCoin);
    if (GameFace::Inst) GameFace::Inst->MoreCoinRequest();
}

void Settings::OnHowToPlayButton() {
    Common::ClickSound();
    Common::SetInt(Common::KEY_REQUEST, DEF);
    if (GameFace::Inst) GameFace::Inst->HowToPlayRequest();
}

}  // namespace pt
