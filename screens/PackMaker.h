// The "MAKE A PACK" screen: a title, a kind, the pairs one a line; a check of the lines
// as they are typed, warnings the maker can accept, a preview of the first pair, and the
// pack's link with copy, share and a QR code once it is made.
#pragma once

#include <memory>
#include <string>

#include "core/Pack.h"
#include "engine/object.h"

namespace pt {

class PackMaker final : public Behaviour {
public:
    TextField* fldTitle = nullptr;
    Button* btnKind = nullptr;
    TextField* fldLines = nullptr;
    Button* btnPasteLines = nullptr;
    Text* txtCheck = nullptr;
    Button* btnAccept = nullptr;  // shown while there are warnings not yet accepted
    Button* btnPreview = nullptr;
    Button* btnMake = nullptr;
    Button* btnHome = nullptr;
    // The made pack: its link, a QR code of it, copy and share.
    GameObject* canvasLink = nullptr;
    Text* txtLinkTitle = nullptr;
    Text* txtLink = nullptr;
    Text* txtQr = nullptr;  // where the QR code is not (yet) drawn, why
    ModuleImage* qr = nullptr;
    Button* btnCopy = nullptr;
    Button* btnShare = nullptr;
    Button* btnLinkClose = nullptr;

    void Awake() override;
    void Start() override;
    const char* ClassName() const override { return "PackMaker"; }
    void Fields(FieldVisitor& v) override;

    // The text a pack file would hold for what the screen holds.
    static std::string DraftText(const std::string& title, PackKind kind, const std::string& lines);
    // The check's lines for the screen: each refused line with its number in the box (the
    // title and kind are not lines of it), then the warnings; empty when all is well.
    static std::string CheckText(const PackRead& read, bool warningsAccepted);
    // The link shown short: its start and its end, and how long it is.
    static std::string ShortLink(const std::string& link);
    // Forgets the draft (a new run starts with an empty screen; tests start clean).
    static void ClearDraft();

private:
    void Check();
    void OnKind();
    void OnPasteLines();
    void OnAccept();
    void OnPreview();
    void OnMake();
    void OnCopy();
    void OnShare();
    void CloseLink();

    PackRead read_;
    std::string link_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // late answers check it
};

}  // namespace pt
