// The game-type screen: one button per game type, each with where the player is in it,
// the day's pair, and the coin balance; a tap stores the type and opens the puzzle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "engine/object.h"

namespace pt {

class Packs;

class HomeScene final : public Behaviour {
public:
    // Set in the scene: the table and its buttons with their progress lines, row by row.
    const GameTypeTable* gameTypes = nullptr;
    std::vector<Button*> typeButtons;
    std::vector<Text*> typeProgress;
    Button* btnDaily = nullptr;
    Text* txtDaily = nullptr;
    Text* txtCoins = nullptr;
    // The settings and statistics, as the puzzle screen's menu has them (less the level's).
    Button* btnSettings = nullptr;
    GameObject* canvasSettings = nullptr;
    GameObject* canvasRequests = nullptr;  // the settings' messages (a copied code)
    // The packs opened on this device, and a pack's offer (screens/Packs).
    Button* btnPacks = nullptr;
    Packs* packs = nullptr;
    GameObject* canvasPacks = nullptr;
    GameObject* canvasOffer = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    const char* ClassName() const override { return "HomeScene"; }
    void Fields(FieldVisitor& v) override;

    // "LEVEL 12 / 344", or the done mark with the count once the type is finished.
    static std::string ProgressLine(const GameType& type, std::int32_t level, bool done);
    // The progress lines' field names: "txtAnto" for the button btnAnto.
    static std::string ProgressField(const GameType& type);

private:
    void SelectGameType(std::int32_t type);
    void SelectDaily();
    void ShowProgress();
    // The daily line again when its countdown's minute changes (or, unsolved, at midnight).
    void TickCountdown();

    int listener_ = 0;
    std::vector<std::string> progressFields_;
};

// "COINS 120": the balance as the home screen and the HUD show it.
std::string CoinLine(std::int32_t coins);

}  // namespace pt
