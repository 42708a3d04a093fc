#include "puzzle/BtnSetup.h"

#include "puzzle/GameScene.h"

namespace pt {

void BtnSetup::OnPointerDown() {
    if (GameScene::Inst) GameScene::Inst->PointerDown(gameObject->name);
}

void BtnSetup::OnPointerEnter() {
    if (GameScene::Inst) GameScene::Inst->PointerMove(gameObject->name);
}

void BtnSetup::OnPointerUp() {
    if (GameScene::Inst) GameScene::Inst->PointerUp();
}

}  // namespace pt
