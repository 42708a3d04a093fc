// The settings panel: coins, restart, rate, home, more coins, how to play, motion, the
// player's statistics, close.
#pragma once

#include <string>

#include "core/GameTypes.h"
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
    Button* btnMotion = nullptr;  // motion on or reduced
    Text* txtMotion = nullptr;
    Text* txtStats = nullptr;
    const GameTypeTable* gameTypes = nullptr;  // the statistics name each type
    // Toggles, labelled with their state.
    Button* btnSound = nullptr;
    Button* btnVibration = nullptr;
    Text* txtSound = nullptr;
    Text* txtVibration = nullptr;

    void ShowCanvas();
    void CoinUpdate();
    // The statistics from the store; an old store without the keys shows zeros.
    static std::string StatsText(const GameTypeTable& types);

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
    void OnMotionButton();
    void OnSoundButton();
    void OnVibrationButton();
    void ShowToggles();
};

}  // namespace pt
