// The settings panel's "Copy progress" and "Paste progress": a code through the clipboard,
// and a confirmation that lists what a paste would change.
#include "core/Progress.h"
#include "core/ProgressTransfer.h"
#include "engine/engine.h"
#include "puzzle/Level.h"
#include "screens/AudioPlay.h"
#include "screens/GameFace.h"
#include "screens/Requests.h"
#include "screens/Settings.h"

namespace pt {

namespace {

// The code in lines of four groups, so the dialog wraps it between groups.
std::string CodeInLines(const std::string& code) {
    std::string out;
    int dashes = 0;
    for (char c : code) {
        out += c;
        if (c == '-' && ++dashes % 4 == 0) out += '\n';
    }
    return out;
}

}  // namespace

void Settings::ApplyPaste(const ProgressPaste& paste, size_t typeCount) {
    Engine& e = Engine::Get();
    const std::int32_t type = Progress::GameTypeIndex(typeCount);
    const std::int32_t level = Progress::GetCurrLevel(type);
    ApplyProgressPaste(paste, e.store(), e.log(), [](const std::string& key) { Progress::Notify(key); });
    // The board on screen is the old level's: the puzzle starts again at the pasted one.
    if (GameFace::Inst && Progress::GetCurrLevel(type) != level) e.LoadScene("GameScene");
}

std::vector<std::int32_t> Settings::ListLengths(const GameTypeTable& types, const std::vector<TextAsset>* files) {
    std::vector<std::int32_t> out;
    for (size_t i = 0; i < types.size(); ++i) {
        const TextAsset* file = files && i < files->size() ? &(*files)[i] : nullptr;
        const size_t n = file && file->error.empty() ? LevelLines(file->text).size() : 0;
        const std::int32_t table = types[i].levelCount;
        out.push_back(file && file->error.empty() && n < static_cast<size_t>(table) ? static_cast<std::int32_t>(n)
                                                                                    : table);
    }
    return out;
}

void Settings::OnCopyProgressButton() {
    ClickSound();
    if (!gameTypes) return;
    Engine& e = Engine::Get();
    const std::string code = ExportProgressCode(e.store(), *gameTypes);
    e.platform().SetClipboardText(code);
    e.log().Info("progress copied: " + code);
    gameObject->SetActive(false);
    if (Requests* r = dialog)
        r->ShowChoice("PROGRESS COPIED", "PASTE IT ON YOUR OTHER DEVICE WITH PASTE CODE:\n" + CodeInLines(code),
                      nullptr);
}

void Settings::OnPasteProgressButton() {
    ClickSound();
    // A browser answers later; by then the panel may be gone with its scene.
    std::weak_ptr<bool> alive = alive_;
    Engine::Get().platform().GetClipboardText([this, alive](std::optional<std::string> text) {
        if (!alive.expired()) OfferPaste(text.value_or(""));
    });
}

void Settings::OfferPaste(const std::string& text) {
    if (!gameTypes) return;
    const ProgressPaste paste =
        CheckProgressCode(text, Engine::Get().store(), *gameTypes, ListLengths(*gameTypes, levelFiles));
    Requests* r = dialog;
    if (!r) return;
    gameObject->SetActive(false);
    if (!paste.decoded.ok())
        r->ShowChoice("CANNOT PASTE", paste.decoded.message, nullptr, false);
    else if (paste.changes.empty())
        r->ShowChoice("NOTHING TO CHANGE", "THIS DEVICE ALREADY HAS THIS PROGRESS.", nullptr);
    else
        r->ShowChoice("PASTE PROGRESS?",
                      "THIS WILL CHANGE: " + paste.summary() + "." +
                          (Engine::Get().store().trouble() == Store::Trouble::None
                               ? ""
                               : "\nPROGRESS IS NOT BEING SAVED: IT LASTS UNTIL PAIRTRACE CLOSES."),
                      [paste, n = gameTypes->size()] { ApplyPaste(paste, n); });
}

}  // namespace pt
