/*
 * Hands a cell's pointer events to the puzzle; enter and drag both become PointerMove, and up
 * carries no cell.
 */
#include "screens/BtnSetup.h"

#include "screens/GameScene.h"

namespace pt {

void BtnSetup::OnPointerDown() {
    if (puzzle) puzzle->PointerDown(cell);
}

void BtnSetup::OnPointerEnter() {
    if (puzzle) puzzle->PointerMove(cell);
}

void BtnSetup::OnPointerDrag() {
    if (puzzle) puzzle->PointerMove(cell);
}

void BtnSetup::OnPointerUp() {
    if (puzzle) puzzle->PointerUp();
}

}  // namespace pt
