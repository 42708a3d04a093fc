// The home screen's packs: the list of packs opened on this device, newest first, each
// to play again or remove; MAKE A PACK and PASTE A PACK; and the card a pack's link (or a
// file, or a pasted code) shows before anything of it is stored: its title, count and
// kind, and PLAY, or why it does not open.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "puzzle/PackPlay.h"

namespace pt {

class Packs final : public Behaviour {
public:
    static constexpr int kRows = 5;  // a page of the list

    GameObject* canvasPacks = nullptr;
    Button* btnClose = nullptr;
    Button* btnMake = nullptr;
    Button* btnPaste = nullptr;
    Text* txtEmpty = nullptr;
    std::vector<Button*> rowButtons;  // kRows: a pack each, to open it
    std::vector<Text*> rowTitles;
    std::vector<Text*> rowLines;
    std::vector<Button*> rowRemove;
    Button* btnMore = nullptr;  // the next page of the list
    // The offer of one pack.
    GameObject* canvasOffer = nullptr;
    Text* txtOfferTitle = nullptr;
    Text* txtOfferInfo = nullptr;
    Button* btnPlay = nullptr;
    Button* btnOfferClose = nullptr;

    void Start() override;
    const char* ClassName() const override { return "Packs"; }
    void Fields(FieldVisitor& v) override;

    void ShowList();
    void ShowOffer(const PackOffer& offer);

private:
    void ShowRows();
    void OnPaste();
    void OnPlay();

    int page_ = 0;
    std::optional<PackOffer> offer_;
    std::vector<std::string> fieldNames_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pt
