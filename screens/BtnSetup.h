// On every board cell: forwards the cell's pointer events, with its row and column, to the puzzle.
#pragma once

#include "engine/object.h"
#include "puzzle/Board.h"

namespace pt {

class GameScene;

class BtnSetup final : public PointerHandler {
public:
    GameScene* puzzle = nullptr;
    CellIndex cell;

    void OnPointerDown() override;
    void OnPointerEnter() override;
    void OnPointerDrag() override;
    void OnPointerUp() override;
    const char* ClassName() const override { return "BtnSetup"; }
};

}  // namespace pt
