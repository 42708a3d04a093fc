// The request dialog: a hint offer, a video offer, or the game type's definition.
#pragma once

#include <functional>
#include <string>

#include "engine/object.h"

namespace pt {

class Requests final : public Behaviour {
public:
    Text* txtTitle = nullptr;
    Text* txtContent = nullptr;
    Button* btnClose = nullptr;
    Button* btnOK = nullptr;
    // What OK does on a hint offer: the puzzle buys and reveals a letter.
    std::function<void()> onHint;

    void ShowRequest(const std::string& title, const std::string& content);
    // A message or a question of the panels' own: OK closes the dialog and runs `onOk`
    // (nothing for a plain message); the close button only closes it.
    void ShowChoice(const std::string& title, const std::string& content, std::function<void()> onOk);

    void Start() override;
    const char* ClassName() const override { return "Requests"; }
    void Fields(FieldVisitor& v) override;

private:
    void OnOkButton();
    void OnCloseButton();

    bool choice_ = false;
    std::function<void()> choiceOk_;
};

}  // namespace pt
