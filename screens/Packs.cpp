/*
 * Shows the packs on the shelf a page at a time, and a card for one pack that can be played or
 * says why it does not open. A tapped row, the clipboard and an offer waiting in PackPlay all lead
 * to ShowOffer, which keeps the offer in offer_ for OnPlay to open. The row lists run side by
 * side: index i is the same row in rowButtons, rowRemove, rowTitles and rowLines, so they must be
 * of equal length.
 */
#include "screens/Packs.h"

#include "core/PackShelf.h"
#include "engine/engine.h"
#include "screens/AudioPlay.h"

namespace pt {

namespace {
// "LEVEL 3 OF 12", or the done mark: where the player is in a pack.
std::string WhereIn(const OpenPack& p) {
    // The current level counts from 0, so 2 in a pack of 12 gives "LEVEL 3 / 12".
    const std::string count = std::to_string(p.pack.levels.size());
    if (PackPlay::Finished(p)) return "\u2713 " + count + " / " + count;
    return "LEVEL " + std::to_string(PackPlay::CurrentLevel(p) + 1) + " / " + count;
}
}  // namespace

void Packs::Start() {
    auto on = [](Button* b, Callback<void()> f) {
        if (b)
            b->AddListener([f = std::move(f)] {
                ClickSound();
                f();
            });
    };
    on(btnClose, [this] { canvasPacks->SetActive(false); });
    on(btnMake, [] { Engine::Get().LoadScene("PackScene"); });
    on(btnPaste, [this] { OnPaste(); });
    // Counts on without a limit here; ShowRows goes back to the first page once past the end.
    on(btnMore, [this] {
        ++page_;
        ShowRows();
    });
    on(btnPlay, [this] { OnPlay(); });
    on(btnOfferClose, [this] {
        offer_.reset();
        canvasOffer->SetActive(false);
    });
    for (size_t i = 0; i < rowButtons.size(); ++i) {
        on(rowButtons[i], [this, i] {
            const auto& packs = PackShelf::Packs();
            // The place in the shelf is worked out at the tap, not when the button is wired, since
            // paging and removals change which pack a row stands for.
            const size_t at = static_cast<size_t>(page_) * kRows + i;
            if (at < packs.size()) ShowOffer({OpenPack{packs[at].pack, packs[at].id, false}, packs[at].code, ""});
        });
        on(rowRemove[i], [this, i] {
            const auto& packs = PackShelf::Packs();
            const size_t at = static_cast<size_t>(page_) * kRows + i;
            if (at >= packs.size()) return;
            // Copied before Forget, because the entry it comes from is gone by the time the title
            // is announced.
            const std::string title = packs[at].pack.title;
            PackShelf::Forget(packs[at].id);
            ShowRows();
            Announce("Removed " + title);
        });
    }
    // Both panels are hidden first, so that a waiting offer, shown next, stays up.
    if (canvasPacks) canvasPacks->SetActive(false);
    if (canvasOffer) canvasOffer->SetActive(false);
    // A link, a file or a code brought a pack: its card first.
    if (std::optional<PackOffer> o = PackPlay::TakeOffer()) ShowOffer(*o);
}

void Packs::ShowList() {
    page_ = 0;
    ShowRows();
    canvasPacks->SetActive(true);
    Engine::Get().FocusFirstIn(canvasPacks);
}

void Packs::ShowRows() {
    const auto& packs = PackShelf::Packs();
    // Covers stepping on from the last page and removing the only row of the last page. An empty
    // shelf also ends on page 0.
    if (static_cast<size_t>(page_) * kRows >= packs.size()) page_ = 0;
    for (size_t i = 0; i < rowButtons.size(); ++i) {
        const size_t at = static_cast<size_t>(page_) * kRows + i;
        const bool shown = at < packs.size();
        rowButtons[i]->gameObject->SetActive(shown);
        rowRemove[i]->gameObject->SetActive(shown);
        if (!shown) continue;
        const ShelfPack& p = packs[at];
        rowTitles[i]->SetText(p.pack.title);
        rowLines[i]->SetText(PackPlay::CountLine(p.pack) + "  " + WhereIn(OpenPack{p.pack, p.id, false}));
        // The title in the label tells one row's remove button from another's.
        rowRemove[i]->label = "Remove " + p.pack.title;
    }
    if (txtEmpty) txtEmpty->gameObject->SetActive(packs.empty());
    // Stays up on the last page too, where it leads round to the first.
    if (btnMore) btnMore->gameObject->SetActive(packs.size() > static_cast<size_t>(kRows));
}

void Packs::OnPaste() {
    std::weak_ptr<bool> alive = alive_;
    Engine::Get().platform().GetClipboardText([this, alive](std::optional<std::string> text) {
        if (alive.expired()) return;
        // A clipboard without text becomes an offer with no pack, so this failure is shown on the
        // same card as a code that does not read.
        ShowOffer(text ? PackPlay::OfferOf(*text) : PackOffer{std::nullopt, "", "the clipboard holds no text"});
    });
}

void Packs::ShowOffer(const PackOffer& offer) {
    offer_ = offer;
    if (offer.pack) {
        txtOfferTitle->SetText(offer.pack->pack.title);
        std::string info = PackPlay::CountLine(offer.pack->pack);
        // Played here before: where the player is.
        if (PackPlay::CurrentLevel(*offer.pack) > 0 || PackPlay::Finished(*offer.pack))
            info += "\n" + WhereIn(*offer.pack);
        txtOfferInfo->SetText(info);
        Announce("Pack: " + offer.pack->pack.title + ", " + PackPlay::CountLine(offer.pack->pack));
    } else {
        txtOfferTitle->SetText("THIS PACK DOES NOT OPEN");
        // The code's own reason, with a capital.
        std::string why = offer.error;
        // Only a plain a to z is raised: "the clipboard holds no text" becomes "The clipboard
        // holds no text". Anything else is left as it is, and the announcement keeps the reason
        // unchanged.
        if (!why.empty() && why[0] >= 'a' && why[0] <= 'z') why[0] = static_cast<char>(why[0] - 'a' + 'A');
        txtOfferInfo->SetText(why + ".\nNothing was saved.");
        Announce("This pack does not open: " + offer.error);
    }
    // A refused offer has nothing to play; OnPlay tests for the pack again before it opens one.
    btnPlay->gameObject->SetActive(offer.pack.has_value());
    canvasOffer->SetActive(true);
    Engine::Get().FocusFirstIn(canvasOffer);
}

void Packs::OnPlay() {
    if (!offer_ || !offer_->pack) return;
    PackPlay::Open(*offer_->pack, offer_->code);
    Engine::Get().LoadScene("GameScene");
}

void Packs::Fields(FieldVisitor& v) {
    // Four names a row, built once and in full before any pointer is taken, as growing the list
    // could move the strings. Row i starts at i * 4, so the second row uses 4 to 7, from
    // "btnPack2" to "btnRemove2".
    if (fieldNames_.empty())
        for (size_t i = 0; i < rowButtons.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            fieldNames_.push_back("btnPack" + n);
            fieldNames_.push_back("txtPack" + n);
            fieldNames_.push_back("txtPackLine" + n);
            fieldNames_.push_back("btnRemove" + n);
        }
    for (size_t i = 0; i < rowButtons.size(); ++i) {
        // Hidden rows are named too: whether a row shows is the list's length.
        v.Object(fieldNames_[i * 4].c_str(), rowButtons[i]->gameObject);
        v.TextField(fieldNames_[i * 4 + 1].c_str(), rowTitles[i]);
        v.TextField(fieldNames_[i * 4 + 2].c_str(), rowLines[i]);
        v.Object(fieldNames_[i * 4 + 3].c_str(), rowRemove[i]->gameObject);
    }
    for (auto [name, b] :
         {std::pair{"btnClose", btnClose}, std::pair{"btnMake", btnMake}, std::pair{"btnPaste", btnPaste},
          std::pair{"btnMore", btnMore}, std::pair{"btnPlay", btnPlay}, std::pair{"btnOfferClose", btnOfferClose}})
        if (b) v.Object(name, b->gameObject);
    v.TextField("txtEmpty", txtEmpty);
    v.TextField("txtOfferTitle", txtOfferTitle);
    v.TextField("txtOfferInfo", txtOfferInfo);
}

}  // namespace pt
