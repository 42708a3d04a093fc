// The request dialog: a hint offer, a video offer, or the game type's definition.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/Progress.h"
#include "engine/object.h"

namespace pt {

class Requests final : public Behaviour {
public:
    Text* txtTitle = nullptr;
    Text* txtContent = nullptr;
    Button* btnClose = nullptr;
    Button* btnOK = nullptr;
    // What OK does on a hint offer: the puzzle buys and reveals a letter.
    Callback<void()> onHint;
    // Told when the dialog closes without a hint bought (a definition read, a message).
    Callback<void()> onClosed;

    void ShowRequest(const std::string& title, const std::string& content);
    // A message or a question of the panels' own: OK closes the dialog and runs `onOk`
    // (nothing for a plain message); the close button only closes it.
    // Its mode is stored, as every request's is, unless `store` is false: a refused paste
    // says why and leaves the store as it was.
    void ShowChoice(const std::string& title, const std::string& content, Callback<void()> onOk, bool store = true);

    void Start() override;
    const char* ClassName() const override { return "Requests"; }
    void Fields(FieldVisitor& v) override;

private:
    void OnOkButton();
    void OnCloseButton();

    Callback<void()> choiceOk_;
    std::optional<RequestKind> unstoredMode_;  // a dialog shown without writing its mode
};

}  // namespace pt
