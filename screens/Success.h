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
    // Rows in the game-type table: NEXT goes home once the stored type is finished.
    size_t typeCount = 0;

    void ShowCanvas(const std::string& typeName, const std::string& text);

    void Start() override;
    const char* ClassName() const override { return "Success"; }
    void Fields(FieldVisitor& v) override;

private:
    void OnNextButton();
    void OnHomeButton();
    void OnRateButton();
};

}  // namespace pt
