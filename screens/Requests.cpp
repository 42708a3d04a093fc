#include "screens/Requests.h"

#include "core/Common.h"
#include "engine/engine.h"
#include "puzzle/GameScene.h"

namespace pt {

void Requests::ShowRequest(const std::string& title, const std::string& content) {
    if (txtTitle) txtTitle->SetText(title);
    if (txtContent) txtContent->SetText(content);
    gameObject->SetActive(true);
}

void Requests::Start() {
    if (btnClose) btnClose->AddListener([this] { OnCloseButton(); });
    if (btnOK) btnOK->AddListener([this] { OnOkButton(); });
}

void Requests::Fields(FieldVisitor& v) {
    v.TextField("txtTitle", txtTitle);
    v.TextField("txtContent", txtContent);
    if (btnClose) v.Object("btnClose", btnClose->gameObject);
    if (btnOK) v.Object("btnOK", btnOK->gameObject);
}

void Requests::OnOkButton() {
    Common::ClickSound();
    switch (Common::GetInt(Common::KEY_REQUEST)) {
        case MoreCoin: Common::CallReward(); return;
        case Hint:
            if (GameScene::Inst) GameScene::Inst->Hint();
            return;
        case DEF:
            if (GameScene::Inst) GameScene::Inst->SetTouchAllowedState(true);
            gameObject->SetActive(false);
            return;
        default: return;
    }
}

void Requests::OnCloseButton() {
    Common::ClickSound();
    if (GameScene::Inst) GameScene::Inst->SetTouchAllowedState(true);
    gameObject->SetActive(false);
}

}  // namespace pt
