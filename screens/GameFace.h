// The puzzle screen's HUD: the menu and hint buttons, the title line, the three panels,
// and the touch gate that keeps the HUD's buttons still while something else runs.
#pragma once

#include <cstdint>
#include <string>

#include "core/GameTypes.h"
#include "engine/object.h"

namespace pt {

class GameFace final : public Behaviour {
public:
    static GameFace* Inst;

    Button* btnSettings = nullptr;
    Button* btnHint = nullptr;
    Text* txtGType = nullptr;
    Text* txtCoins = nullptr;
    GameObject* canvasSettings = nullptr;
    GameObject* canvasRequests = nullptr;
    GameObject* canvasSuccess = nullptr;

    // Off while a dialog is open, a hint is on its way or a solved level winds down.
    bool touchAllowed = true;

    // "ANTONYMS-LEVEL 2/344" for level index 1; also the type the definition dialog explains.
    void ShowLevelTitle(const GameType& type, std::int32_t level);
    // "DAILY 2027-01-01 - ANTONYMS" for the day's pair.
    void ShowDailyTitle(const GameType& type);
    // "Opposites, week 3 3/10": a pack's title and where the player is in it.
    void ShowPackTitle(const std::string& title, std::int32_t level, std::int32_t count);
    // The definition of the level's game type, in the request dialog.
    void ShowDef();
    // Asked by HOW TO PLAY: the puzzle shows its lesson once the definition closes.
    Callback<void()> onHowToPlay;
    // The settings panel, as the MENU button opens it (not while the HUD is held).
    void OpenSettings() { OnSettingsButton(); }
    void MoreCoinRequest();
    void HowToPlayRequest();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    const char* ClassName() const override { return "GameFace"; }
    void Fields(FieldVisitor& v) override;

private:
    void OnSettingsButton();
    void OnHintButton();
    void ShowHintRequest();

    const GameType* gameType_ = nullptr;
    int listener_ = 0;
};

}  // namespace pt
