// The game-type screen: one button per game type; a tap stores the type and opens the puzzle.
#pragma once

#include <cstdint>
#include <vector>

#include "core/GameTypes.h"
#include "engine/object.h"

namespace pt {

class HomeScene final : public Behaviour {
public:
    // Set in the scene: the table and its buttons, row by row.
    const GameTypeTable* gameTypes = nullptr;
    std::vector<Button*> typeButtons;

    void Awake() override;
    void Start() override;
    const char* ClassName() const override { return "HomeScene"; }
    void Fields(FieldVisitor& v) override;

private:
    void SelectGameType(std::int32_t type);
};

}  // namespace pt
