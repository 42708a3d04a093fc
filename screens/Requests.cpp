#include "screens/Requests.h"

#include "ads/AdRouting.h"
#include "core/Progress.h"
#include "engine/engine.h"
#include "screens/AudioPlay.h"
#include "screens/GameFace.h"

namespace pt {

namespace {
void AllowTouch() {
    if (GameFace::Inst) GameFace::Inst->touchAllowed = true;
}
}  // namespace

void Requests::ShowRequest(const std::string& title, const std::string& content) {
    if (txtTitle) txtTitle->SetText(title);
    if (txtContent) txtContent->SetText(content);
    choice_ = false;
    choiceOk_ = nullptr;
    gameObject->SetActive(true);
    Announce(title + ". " + content);
}

void Requests::ShowChoice(const std::string& title, const std::string& content, std::function<void()> onOk) {
    ShowRequest(title, content);
    choice_ = true;
    choiceOk_ = std::move(onOk);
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
    ClickSound();
    if (choice_) {
        std::function<void()> ok = std::move(choiceOk_);
        choice_ = false;
        choiceOk_ = nullptr;
        AllowTouch();
        gameObject->SetActive(false);
        if (ok) ok();
        return;
    }
    switch (Progress::Request()) {
        case MoreCoin: AdRouting::CallReward(); return;
        case Hint:
            if (onHint) onHint();
            return;
        case DEF:
            AllowTouch();
            gameObject->SetActive(false);
            return;
        default: return;
    }
}

void Requests::OnCloseButton() {
    ClickSound();
    choice_ = false;
    choiceOk_ = nullptr;
    AllowTouch();
    gameObject->SetActive(false);
}

}  // namespace pt
