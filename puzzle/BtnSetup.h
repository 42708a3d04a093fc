// On every board cell: forwards the cell's pointer events, with its name, to the puzzle.
#pragma once

#include "engine/object.h"

namespace pt {

class BtnSetup final : public PointerHandler {
public:
    void OnPointerDown() override;
    void OnPointerEnter() override;
    void OnPointerUp() override;
    const char* ClassName() const override { return "BtnSetup"; }
};

}  // namespace pt
