// The game-type screen: stores the chosen type and opens the puzzle.
#pragma once

#include <cstdint>

#include "engine/object.h"

namespace pt {

class HomeScene final : public Behaviour {
public:
    Button* btnAnto = nullptr;
    Button* btnHomo = nullptr;
    Button* btnSyno = nullptr;

    void Awake() override;
    void Start() override;
    const char* ClassName() const override { return "HomeScene"; }
    void Fields(FieldVisitor& v) override;

private:
    void OnAntonymsButton();
    void OnHomophonesButton();
    void OnSynonymsButton();
    void SelectGameType(std::int32_t type);
};

}  // namespace pt
