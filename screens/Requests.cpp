/*
 * Shows one shared dialog and decides on OK what the player agreed to. The action comes from a
 * mode: the one ShowChoice kept in unstoredMode_, otherwise the one in Progress. ShowRequest
 * stores no mode itself, so OK then acts on whatever Progress holds.
 */
#include "screens/Requests.h"

#include "ads/AdRouting.h"
#include "core/Progress.h"
#include "engine/engine.h"
#include "screens/AudioPlay.h"
#include "screens/GameFace.h"

namespace pt {

namespace {
// Inst is null where no puzzle screen exists, and then there is no touch to give back.
void AllowTouch() {
    if (GameFace::Inst) GameFace::Inst->touchAllowed = true;
}
}  // namespace

void Requests::ShowRequest(const std::string& title, const std::string& content) {
    if (txtTitle) txtTitle->SetText(title);
    if (txtContent) txtContent->SetText(content);
    // Drops what an earlier ShowChoice left, so its answer cannot run under this new text.
    choiceOk_ = nullptr;
    unstoredMode_.reset();
    gameObject->SetActive(true);
    Engine::Get().FocusFirstIn(gameObject);
    Announce(title + ". " + content);
}

void Requests::ShowChoice(const std::string& title, const std::string& content, Callback<void()> onOk, bool store) {
    const RequestKind mode = onOk ? PanelQuestion : PanelMessage;
    if (store) Progress::SetRequest(mode);
    // ShowRequest clears the callback and the unstored mode, so both are set after it; set earlier
    // they would be lost.
    ShowRequest(title, content);
    choiceOk_ = std::move(onOk);
    if (!store) unstoredMode_ = mode;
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
    const RequestKind mode = unstoredMode_.value_or(Progress::Request());
    unstoredMode_.reset();
    switch (mode) {
        case PanelMessage:
        case PanelQuestion: {
            // The question's answer lives only as long as the dialog: after a restart OK
            // just closes it.
            Callback<void()> ok = std::move(choiceOk_);
            // Cleared, with the dialog hidden, before ok runs: a callback that opens this dialog
            // again keeps what it shows.
            choiceOk_ = nullptr;
            AllowTouch();
            gameObject->SetActive(false);
            if (ok) ok();
            return;
        }
        // MoreCoin and Hint hand over with the dialog still open and touch unchanged here.
        case MoreCoin: AdRouting::CallReward(); return;
        case Hint:
            if (onHint) onHint();
            return;
        case DEF:
            AllowTouch();
            gameObject->SetActive(false);
            if (onClosed) onClosed();
            return;
        default: return;
    }
}

void Requests::OnCloseButton() {
    ClickSound();
    choiceOk_ = nullptr;
    unstoredMode_.reset();
    AllowTouch();
    gameObject->SetActive(false);
    if (onClosed) onClosed();
}

}  // namespace pt
