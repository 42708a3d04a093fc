/*
 * Turns what is typed into a pack, checking it at each change. The boxes are copied into a draft
 * that outlives the screen, the draft is written out as pack text, and ReadPackText's answer is
 * kept in read_, from which the check line, the accept button and the finished pack are all taken.
 * Making a pack encodes read_ into link_, which copy, share and the QR code then use. Clipboard
 * and QR answers may come late, so their callbacks test alive_ before they touch the screen.
 */
#include "screens/PackMaker.h"

#include "engine/engine.h"
#include "engine/text_util.h"
#include "puzzle/PackPlay.h"
#include "screens/AudioPlay.h"
#include "screens/StartScene.h"

namespace pt {

namespace {

// What the screen holds, kept while the game runs: a preview and back, or home and
// back, find the draft as it was left.
struct Draft {
    std::string title;
    PackKind kind = PackKind::Antonyms;
    std::string lines;
    bool accepted = false;  // the warnings of these very lines were accepted
    std::string acceptedFor;  // the lines they were accepted on
};

// One draft for the whole run, made at first use and shared by every PackMaker that is opened.
Draft& TheDraft() {
    static Draft d;
    return d;
}

// The order in which the kind button steps. OnKind counts on four entries and on finding the
// draft's kind among them.
constexpr PackKind kKinds[] = {PackKind::Antonyms, PackKind::Homophones, PackKind::Synonyms, PackKind::Pairs};

void SetButtonText(Button* b, const std::string& text) {
    if (!b) return;
    if (GameObject* label = b->gameObject->FindChild("Label"))
        if (Text* t = label->Get<Text>()) t->SetText(text);
}

}  // namespace

void PackMaker::ClearDraft() { TheDraft() = Draft{}; }

std::string PackMaker::DraftText(const std::string& title, PackKind kind, const std::string& lines) {
    return "title: " + title + "\nkind: " + PackKindName(kind) + "\n" + lines;
}

std::string PackMaker::CheckText(const PackRead& read, bool warningsAccepted) {
    // The box's first line is the text's third: the title and kind lines come first.
    auto where = [](long line) { return line > 2 ? "LINE " + std::to_string(line - 2) + ": " : std::string(); };
    std::string out;
    for (const PackProblem& p : read.problems) {
        // The title's own line is the title box's.
        const std::string at = p.line == 1 ? "TITLE: " : where(p.line);
        out += (out.empty() ? "" : "\n") + at + p.reason;
    }
    if (!warningsAccepted)
        for (const PackProblem& w : read.warnings) out += (out.empty() ? "" : "\n") + where(w.line) + w.reason;
    return out;
}

// Up to 57 bytes (44 + 10 + 3) the link is shown whole, since cutting it would save next to
// nothing. One of 200 shows its first 44, an ellipsis, its last 10 and " (200 characters)".
std::string PackMaker::ShortLink(const std::string& link) {
    constexpr size_t kHead = 44, kTail = 10;
    const std::string count = " (" + std::to_string(link.size()) + " characters)";
    if (link.size() <= kHead + kTail + 3) return link + count;
    return link.substr(0, kHead) + "\u2026" + link.substr(link.size() - kTail) + count;
}

void PackMaker::Awake() { SetUpCamera(); }

void PackMaker::Start() {
    Draft& d = TheDraft();
    if (fldTitle) {
        // Each box is filled before its onChange is set. A Check at this point would copy the
        // lines box, not yet filled, over the draft's lines and lose them.
        fldTitle->SetValue(d.title);
        fldTitle->Show();
        fldTitle->onChange = [this] { Check(); };
    }
    if (fldLines) {
        fldLines->SetValue(d.lines);
        fldLines->Show();
        fldLines->onChange = [this] { Check(); };
    }
    auto on = [this](Button* b, void (PackMaker::*f)()) {
        if (b)
            b->AddListener([this, f] {
                ClickSound();
                (this->*f)();
            });
    };
    on(btnKind, &PackMaker::OnKind);
    on(btnPasteLines, &PackMaker::OnPasteLines);
    on(btnAccept, &PackMaker::OnAccept);
    on(btnPreview, &PackMaker::OnPreview);
    on(btnMake, &PackMaker::OnMake);
    on(btnCopy, &PackMaker::OnCopy);
    on(btnShare, &PackMaker::OnShare);
    on(btnLinkClose, &PackMaker::CloseLink);
    if (btnHome)
        btnHome->AddListener([] {
            ClickSound();
            Engine::Get().LoadScene("HomeScene");
        });
    // A text box that also carries a Button takes the focus when pressed. The callback holds the
    // box's object and not this screen.
    for (TextField* f : {fldTitle, fldLines})
        if (f && f->gameObject->Get<Button>()) {
            GameObject* o = f->gameObject;
            o->Get<Button>()->AddListener([o] { Engine::Get().SetFocus(o); });
        }
    if (canvasLink) canvasLink->SetActive(false);
    Check();
}

// Brings the draft, read_ and the shown state into line with the boxes. Whatever changes the draft
// calls it afterwards, so the other methods can rely on read_.
void PackMaker::Check() {
    Draft& d = TheDraft();
    d.title = fldTitle ? fldTitle->value() : "";
    d.lines = fldLines ? fldLines->value() : "";
    const std::string text = DraftText(d.title, d.kind, d.lines);
    // Accepted warnings hold for the lines they were given on, whatever the title or kind.
    if (d.acceptedFor != d.lines) d.accepted = false;
    read_ = ReadPackText(text);
    SetButtonText(btnKind, "KIND: " + ToUpper(PackKindName(d.kind)));
    // Spaces and line ends alone in the lines box count as blank, but a title of one space does
    // not.
    const bool blank = d.lines.find_first_not_of(" \n") == std::string::npos && d.title.empty();
    std::string check = blank ? "Type a title, then one pair a line: hot-cold" : CheckText(read_, d.accepted);
    // An empty check means no problems, and the count below relies on ReadPackText giving a pack
    // in that case.
    if (!blank && check.empty())
        check = "\u2713 " + std::to_string(read_.pack->levels.size()) +
                (read_.pack->levels.size() == 1 ? " pair, ready" : " pairs, ready");
    if (txtCheck) txtCheck->SetText(check);
    if (btnAccept) btnAccept->gameObject->SetActive(read_.problems.empty() && !read_.warnings.empty() && !d.accepted);
}

// The search needs no bound, because the draft's kind starts as one of kKinds and is only ever set
// from it. From Pairs, at 3, (3 + 1) % 4 leads back to Antonyms at 0.
void PackMaker::OnKind() {
    Draft& d = TheDraft();
    size_t i = 0;
    while (kKinds[i] != d.kind) ++i;
    d.kind = kKinds[(i + 1) % 4];
    Check();
    Announce("Kind: " + std::string(PackKindName(d.kind)));
}

void PackMaker::OnPasteLines() {
    // The answer may come after the screen has gone. The weak pointer expires with alive_, so it
    // is tested first, before any member is read.
    std::weak_ptr<bool> alive = alive_;
    Engine::Get().platform().GetClipboardText([this, alive](std::optional<std::string> text) {
        if (alive.expired() || !text || !fldLines) return;
        // Pasted text ends a line, so the next pair starts on one of its own.
        std::string add = *text;
        if (!fldLines->value().empty() && fldLines->value().back() != '\n') add = "\n" + add;
        fldLines->Insert(add);
    });
}

void PackMaker::OnAccept() {
    Draft& d = TheDraft();
    d.accepted = true;
    // Must be set before Check, which drops the acceptance when these lines differ from the
    // draft's.
    d.acceptedFor = d.lines;
    Check();
    Announce("Warnings accepted");
}

void PackMaker::OnPreview() {
    // The first pair that reads, as a pack of one, played and kept nowhere.
    const PackRead whole = ReadPackText(
        DraftText(TheDraft().title.empty() ? "Preview" : TheDraft().title, TheDraft().kind, TheDraft().lines));
    std::optional<PackLevel> first;
    if (whole.pack) first = whole.pack->levels.front();
    if (!first) {
        // The lines are not all sound yet: the first of them alone may be.
        const std::string& lines = TheDraft().lines;
        // Tries the lines one at a time, passing over blank ones and those that start with "#".
        // The first real line decides: if it does not read, the search ends, even if a later one
        // would. With a sound "hot-cold" above a broken line, the whole is refused but "hot-cold"
        // still plays.
        for (size_t from = 0; from < lines.size() && !first;) {
            size_t nl = lines.find('\n', from);
            if (nl == std::string::npos) nl = lines.size();
            const std::string line = lines.substr(from, nl - from);
            // Steps over the line end. On the last line nl is the size, so this goes past it and
            // ends the loop.
            from = nl + 1;
            if (line.find_first_not_of(' ') == std::string::npos || line[0] == '#') continue;
            const PackRead one = ReadPackText(DraftText("Preview", TheDraft().kind, line));
            if (!one.pack) break;
            first = one.pack->levels.front();
        }
    }
    if (!first) {
        if (txtCheck) txtCheck->SetText("The first pair needs mending before it can play");
        Announce("The first pair needs mending before it can play");
        return;
    }
    Pack pack;
    pack.title = TheDraft().title.empty() ? "Preview" : TheDraft().title;
    pack.kind = TheDraft().kind;
    pack.levels.push_back(*first);
    // Set before the scene loads, so the puzzle finds the pack waiting.
    PackPlay::SetPlaying(OpenPack{std::move(pack), 0, true});
    Engine::Get().LoadScene("GameScene");
}

void PackMaker::OnMake() {
    // Reads the boxes once more, so the pack is made from what they hold at this press.
    Check();
    Draft& d = TheDraft();
    if (!read_.pack || (!read_.warnings.empty() && !d.accepted)) {
        const std::string why = read_.pack ? "Accept the warnings or mend those words first"
                                           : "Mend the lines listed before the pack is made";
        Announce(why);
        return;
    }
    const std::string code = EncodePack(*read_.pack);
    const std::string page = Engine::Get().platform().PageAddress();
    // Without a page address there is nothing to link to, so the bare code stands in for the link
    // and the copy button says so.
    link_ = page.empty() ? code : PackLink(page, code);
    if (txtLinkTitle) txtLinkTitle->SetText(read_.pack->title + "\n" + PackPlay::CountLine(*read_.pack));
    if (txtLink) txtLink->SetText(ShortLink(link_));
    SetButtonText(btnCopy, page.empty() ? "COPY CODE" : "COPY LINK");
    SetButtonText(btnShare, "SHARE");
    // Takes away the code of a pack made earlier, which would otherwise stay up beside the new
    // link until the answer comes, or for good if none can be drawn.
    if (qr) qr->Set(0, {});
    if (txtQr) txtQr->SetText("Drawing the QR code\u2026");
    if (canvasLink) canvasLink->SetActive(true);
    Engine::Get().FocusFirstIn(canvasLink);
    std::weak_ptr<bool> alive = alive_;
    Engine::Get().platform().MakeQr(link_, [this, alive](std::optional<Platform::QrModules> modules) {
        if (alive.expired()) return;
        if (modules && modules->size > 0) {
            if (qr) qr->Set(modules->size, std::move(modules->dark));
            if (txtQr) txtQr->SetText("");
        } else if (txtQr) {
            txtQr->SetText("No QR code here: copy or share the link");
        }
    });
    Announce("Pack made: " + read_.pack->title);
}

void PackMaker::OnCopy() {
    Engine::Get().platform().SetClipboardText(link_);
    SetButtonText(btnCopy, "COPIED");
    Announce("Copied");
}

void PackMaker::OnShare() {
    Platform& p = Engine::Get().platform();
    // Where a share sheet opens, it is the player's answer. Otherwise the button itself has to say
    // what happened.
    const bool sheet = p.ShareOpensSheet();
    // The pack's title and its link: what a class needs to find it.
    p.ShareText("pairtrace pack: " + (read_.pack ? read_.pack->title : std::string()) + "\n" + link_);
    if (sheet) return;
    SetButtonText(btnShare, "COPIED");
    Announce("Copied");
}

// Only hides the panel; the draft stays, so the maker can go on with the same lines.
void PackMaker::CloseLink() {
    if (canvasLink) canvasLink->SetActive(false);
}

void PackMaker::Fields(FieldVisitor& v) {
    v.InputField("fldTitle", fldTitle);
    v.InputField("fldLines", fldLines);
    // A missing button is left out. The two text boxes appear here a second time, under the same
    // names, when they also carry a Button.
    for (auto [name, b] :
         {std::pair{"fldTitle", fldTitle ? fldTitle->gameObject->Get<Button>() : nullptr},
          std::pair{"fldLines", fldLines ? fldLines->gameObject->Get<Button>() : nullptr},
          std::pair{"btnKind", btnKind}, std::pair{"btnPasteLines", btnPasteLines}, std::pair{"btnAccept", btnAccept},
          std::pair{"btnPreview", btnPreview}, std::pair{"btnMake", btnMake}, std::pair{"btnHome", btnHome},
          std::pair{"btnCopy", btnCopy}, std::pair{"btnShare", btnShare}, std::pair{"btnLinkClose", btnLinkClose}})
        if (b) v.Object(name, b->gameObject);
    v.Object("canvasLink", canvasLink);
    v.TextField("txtCheck", txtCheck);
    v.TextField("txtLinkTitle", txtLinkTitle);
    v.TextField("txtLink", txtLink);
    v.TextField("txtQr", txtQr);
}

}  // namespace pt
