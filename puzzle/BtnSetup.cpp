/*
 * Passes press, enter and release on to the puzzle, or drops them while puzzle is null.
 */
#include "puzzle/BtnSetup.h"

#include "puzzle/GameScene.h"

namespace pt {

void BtnSetup::OnPointerDown() {
    if (puzzle) puzzle->PointerDown(cell);
}

void BtnSetup::OnPointerEnter() {
    if (puzzle) puzzle->PointerMove(cell);
}

void BtnSetup::OnPointerUp() {
    if (puzzle) puzzle->PointerUp();
}

}  // namespace pt
