// The level-complete panel: next, home and rate.
#pragma once

#include <string>

#include "engine/object.h"

namespace pt {

class Success final : public Behaviour {
public:
    Button* btnNext = nullptr;
    Button* btnRate = nullptr;
    Button* btnHome = nullptr;
    Text* txtGType = nullptr;
    Text* txtConent = nullptr;
    Text* txtMeaning = nullptr;  // each word's meaning, under "source vs. answer"
    Text* txtDaily = nullptr;  // the day's pair: streak, best, time, hints
    Text* txtReward = nullptr;  // what the level paid and how far the list is done
    Text* txtNext = nullptr;  // the day's pair: the time to the next one
    Button* btnShare = nullptr;
    GameObject* card = nullptr;  // slides in
    // Rows in the game-type table: NEXT goes home once the stored type is finished.
    size_t typeCount = 0;

    void ShowCanvas(const std::string& typeName, const std::string& text, const std::string& meanings = "");
    // Before ShowCanvas on the day's pair: its lines and what share copies. The day's
    // panel has no NEXT: share takes its place.
    void SetDaily(const std::string& stats, const std::string& shareText);
    // The same for the end of a pack: its summary line and what share sends, no countdown.
    void SetSummary(const std::string& stats, const std::string& shareText);
    // Before ShowCanvas on a level of a list: "+5 COINS · LEVEL 3 OF 344 DONE".
    void SetReward(const std::string& line);

    static constexpr float kPanelMotion = 0.3f;

    void Start() override;
    const char* ClassName() const override { return "Success"; }
    void Fields(FieldVisitor& v) override;

private:
    void OnNextButton();
    void OnHomeButton();
    void OnRateButton();
    void OnShareButton();

    // The countdown to the next pair, again each time its minute changes.
    void ShowNextPair();

    std::string shareText_;
    bool daily_ = false;  // the panel shares instead of going on
    bool countdown_ = false;  // and counts down to the next pair
};

}  // namespace pt
