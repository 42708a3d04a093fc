// The settings panel: coins, restart, rate, home, more coins, how to play, close.
#pragma once

#include "engine/object.h"

namespace pt {

class Settings final : public Behaviour {
public:
    Text* txtTotalCoin = nullptr;
    Button* btnMoreCoin = nullptr;
    Button* btnReset = nullptr;
    Button* btnRate = nullptr;
    Button* btnHowToPlay = nullptr;
    Button* btnHome = nullptr;
    Button* btnClose = nullptr;
    // Toggles, labelled with their state.
    Button* btnSound = nullptr;
    Button* btnVibration = nullptr;
    Text* txtSound = nullptr;
    Text* txtVibration = nullptr;

    void ShowCanvas();
    void CoinUpdate();

    void Start() override;
    const char* ClassName() const override { return "Settings"; }
    void Fields(FieldVisitor& v) override;

private:
    void OnCloseButton();
    void OnResetButton();
    void OnRateButton();
    void OnHomeButton();
    void OnMoreCoinButton();
    void OnHowToPlayButton();
    void OnSoundButton();
    void OnVibrationButton();
    void ShowToggles();
};

}  // namespace pt
