// The settings panel: coins, restart, rate, home, more coins, how to play, sound,
// vibration and motion, copy and paste progress, the player's statistics, close.
#pragma once

#include <memory>
#include <string>

#include "core/GameTypes.h"
#include "core/ProgressTransfer.h"
#include "engine/object.h"

namespace pt {

class Requests;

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
    Button* btnCopyProgress = nullptr;
    Button* btnPasteProgress = nullptr;
    // The game types whose progress a code carries, and that the statistics name.
    const GameTypeTable* gameTypes = nullptr;
    // Where the panel's messages and questions show (copy and paste).
    Requests* dialog = nullptr;
    // The level files, so a pasted code cannot point past the lists this program plays.
    const std::vector<TextAsset>* levelFiles = nullptr;
    // Toggles, labelled with their state.
    Button* btnSound = nullptr;
    Button* btnVibration = nullptr;
    Text* txtSound = nullptr;
    Text* txtVibration = nullptr;
    // The switches' knobs: at the right when the setting is on.
    GameObject* knobSound = nullptr;
    GameObject* knobVibration = nullptr;
    GameObject* knobMotion = nullptr;

    void ShowCanvas();
    // What the panel does once the player confirms a paste: the values are written and a
    // puzzle screen on the old level of the played type starts again on the pasted one.
    // The driver's import does the same.
    static void ApplyPaste(const ProgressPaste& paste, size_t typeCount);
    // The lengths of the lists the level files hold (the table's count for a file that
    // cannot be read, or where the list is longer).
    static std::vector<std::int32_t> ListLengths(const GameTypeTable& types, const std::vector<TextAsset>* files);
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
    // Progress between devices (SettingsProgress.cpp).
    void OnCopyProgressButton();
    void OnPasteProgressButton();
    void OfferPaste(const std::string& text);

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // a late clipboard answer checks it
    void OnSoundButton();
    void OnVibrationButton();
    void ShowToggles();
};

}  // namespace pt
