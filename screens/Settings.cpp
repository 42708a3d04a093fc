#include "screens/Settings.h"

#include "core/Progress.h"
#include "core/StoreLink.h"
#include "engine/engine.h"
#include "screens/AudioPlay.h"
#include "screens/GameFace.h"

namespace pt {

void Settings::ShowCanvas() {
    CoinUpdate();
    ShowToggles();
    gameObject->SetActive(true);
    Announce("SETTINGS. COINS: " + std::to_string(Progress::Coins()) + ". SOUND " + (Progress::SoundOn() ? "ON" : "OFF") +
             ", VIBRATION " + (Progress::VibrationOn() ? "ON" : "OFF"));
}

void Settings::ShowToggles() {
    if (txtSound) txtSound->SetText(Progress::SoundOn() ? "SOUND ON" : "SOUND OFF");
    if (txtVibration) txtVibration->SetText(Progress::VibrationOn() ? "VIBRATION ON" : "VIBRATION OFF");
}

void Settings::OnSoundButton() {
    // The click sounds as the sound comes on, not as it goes off.
    Progress::SetInt(Progress::KEY_SOUND_OFF, Progress::SoundOn() ? 1 : 0);
    ClickSound();
    ShowToggles();
    if (txtSound) Announce(txtSound->text());
}

void Settings::OnVibrationButton() {
    ClickSound();
    Progress::SetInt(Progress::KEY_VIBRATION_OFF, Progress::VibrationOn() ? 1 : 0);
    Buzz(20);
    ShowToggles();
    if (txtVibration) Announce(txtVibration->text());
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
    if (btnSound) btnSound->AddListener([this] { OnSoundButton(); });
    if (btnVibration) btnVibration->AddListener([this] { OnVibrationButton(); });
}

void Settings::Fields(FieldVisitor& v) {
    v.TextField("txtTotalCoin", txtTotalCoin);
    v.TextField("txtSound", txtSound);
    v.TextField("txtVibration", txtVibration);
    const std::pair<const char*, Button*> buttons[] = {{"btnMoreCoin", btnMoreCoin}, {"btnReset", btnReset},
                                                       {"btnRate", btnRate},         {"btnHowToPlay", btnHowToPlay},
                                                       {"btnHome", btnHome},         {"btnClose", btnClose},
                                                       {"btnCopyProgress", btnCopyProgress},
                                                       {"btnPasteProgress", btnPasteProgress},
                                                       {"btnSound", btnSound},       {"btnVibration", btnVibration}};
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
