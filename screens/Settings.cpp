#include "screens/Settings.h"

#include "core/Progress.h"
#include "core/StoreLink.h"
#include "engine/engine.h"
#include "screens/AudioPlay.h"
#include "screens/GameFace.h"

namespace pt {

void Settings::ShowCanvas() {
    CoinUpdate();
    gameObject->SetActive(true);
}

void Settings::CoinUpdate() {
    if (txtTotalCoin) txtTotalCoin->SetText(std::to_string(Progress::Coins()));
}

void Settings::Start() {
    if (btnClose) btnClose->AddListener([this] { OnCloseButton(); });
    if (btnReset) btnReset->AddListener([this] { OnResetButton(); });
    if (btnRate) btnRate->AddListener([this] { OnRateButton(); });
    if (btnHome) btnHome->AddListener([this] { OnHomeButton(); });
    if (btnMoreCoin) btnMoreCoin->AddListener([this] { OnMoreCoinButton(); });
    if (btnHowToPlay) btnHowToPlay->AddListener([this] { OnHowToPlayButton(); });
    if (btnCopyProgress) btnCopyProgress->AddListener([this] { OnCopyProgressButton(); });
    if (btnPasteProgress) btnPasteProgress->AddListener([this] { OnPasteProgressButton(); });
}

void Settings::Fields(FieldVisitor& v) {
    v.TextField("txtTotalCoin", txtTotalCoin);
    const std::pair<const char*, Button*> buttons[] = {{"btnMoreCoin", btnMoreCoin}, {"btnReset", btnReset},
                                                       {"btnRate", btnRate},         {"btnHowToPlay", btnHowToPlay},
                                                       {"btnHome", btnHome},         {"btnClose", btnClose},
                                                       {"btnCopyProgress", btnCopyProgress},
                                                       {"btnPasteProgress", btnPasteProgress}};
    for (auto& [name, b] : buttons)
        if (b) v.Object(name, b->gameObject);
}

void Settings::OnCloseButton() {
    ClickSound();
    if (GameFace::Inst) GameFace::Inst->touchAllowed = true;
    gameObject->SetActive(false);
}

void Settings::OnResetButton() {
    ClickSound();
    Engine::Get().LoadScene("GameScene");
}

void Settings::OnRateButton() {
    ClickSound();
    StoreLink::Rate();
}

void Settings::OnHomeButton() {
    ClickSound();
    Engine::Get().LoadScene("HomeScene");
}

void Settings::OnMoreCoinButton() {
    ClickSound();
    Progress::SetRequest(MoreCoin);
    if (GameFace::Inst) GameFace::Inst->MoreCoinRequest();
}

void Settings::OnHowToPlayButton() {
    ClickSound();
    Progress::SetRequest(DEF);
    if (GameFace::Inst) GameFace::Inst->HowToPlayRequest();
}

}  // namespace pt
