/*
 * Builds the widget trees of the pack screen and of home's pack panels, and hands their pointers
 * to the PackMaker, Packs and HomeScene components; no listeners are attached here. An item is
 * first placed for a tall screen, and a following Wide call gives its place on a wide one, so
 * moving something usually means changing both. Coordinates are centres measured from the parent's
 * middle, y upwards, unless an anchor is passed. BuildHomePacks expects a canvas, a panel parent
 * and a HomeScene that already exist.
 */
#include "scenes/PackScenes.h"

#include "screens/HomeScene.h"
#include "screens/PackMaker.h"
#include "screens/Packs.h"
#include "ui/Widgets.h"

namespace pt {

namespace {

using ui::Label;
using ui::MakeButton;
using ui::ModalPanel;
using ui::Placed;
using ui::Stretched;
using ui::Wide;

// The same colour as the board's frame in scenes/Scenes.cpp, written out in both places.
constexpr Color kField{34, 42, 74, 255};
constexpr Color kProblem{255, 196, 150, 255};

// A box to type in: a tap or Tab gives it the keyboard.
TextField* InputBox(Engine& e, GameObject* parent, const char* name, Vec2 centre, Vec2 size, float fontSize,
                    bool multiline, const char* placeholder, const char* label) {
    // One object carries the image, the button and the field: the image must be a raycast target
    // for taps to land on it.
    GameObject* o = Placed(e, parent, name, centre, size);
    Image* img = o->Add<Image>();
    img->SetSprite(ui::BorderedTile("field", kField, look::kSecondary, 3, 14));
    img->raycastTarget = true;
    o->Add<Button>()->label = label;
    TextField* f = o->Add<TextField>();
    f->multiline = multiline;
    f->placeholder = placeholder;
    f->label = label;
    f->textColor = look::kTextLight;
    f->placeholderColor = look::kTextMuted;
    // The typed text is a child of its own, so its insets keep the letters off the box's border.
    GameObject* v = e.CreateObject("Value", o);
    v->Add<RectTransform>()->Stretch(20, 12, 20, 12);
    Text* t = v->Add<Text>();
    t->fontSize = fontSize;
    t->align = TextAlign::Left;
    t->wrap = multiline;
    // Links the field to the text object that displays it; the two are separate components on
    // separate objects.
    f->shown = t;
    return f;
}

// The made pack's card: its title and count, the QR code, the link, copy and share.
void BuildLinkPanel(Engine& e, GameObject* parent, PackMaker* m) {
    GameObject* card = nullptr;
    // ModalPanel returns the whole panel and fills in `card`, so it has to run before anything is
    // placed on the card.
    m->canvasLink = ModalPanel(e, parent, "canvasLink", {660, 1120}, &card, {0, 0});
    // Wide: the QR code at the left, the title, the link and its buttons at the right.
    Wide(card, {0, 0}, {1120, 700});
    Wide(ui::Heading(Label(e, card, "Heading", {0, 500}, {460, 70}, "YOUR PACK", 46, look::kCardText, true), 2),
         {-250, 290}, {460, 70});
    m->btnLinkClose = MakeButton(e, card, "btnLinkClose", {265, 500}, {84, 84}, "X", look::kSecondary, 40);
    Wide(m->btnLinkClose, {500, 290}, {84, 84});
    // Marks the button Escape presses; the label below gives it a name in words, as its face shows
    // only X.
    m->btnLinkClose->cancel = true;
    m->btnLinkClose->label = "Close";
    m->txtLinkTitle = Label(e, card, "txtLinkTitle", {0, 405}, {600, 100}, "", 32, look::kCardText, true);
    Wide(m->txtLinkTitle, {260, 170}, {520, 100});
    GameObject* code = Placed(e, card, "qr", {0, 60}, {560, 560});
    Wide(code, {-270, -35}, {540, 540});
    m->qr = code->Add<ModuleImage>();
    // Shares the QR square's centre in both layouts, so words set here land where the code is
    // drawn. It starts empty.
    m->txtQr = Label(e, card, "txtQr", {0, 60}, {520, 120}, "", 30, look::kCardMuted);
    Wide(m->txtQr, {-270, -35}, {500, 120});
    m->txtLink = Label(e, card, "txtLink", {0, -290}, {600, 90}, "", 24, look::kCardMuted);
    Wide(m->txtLink, {260, 30}, {520, 120});
    // Wide, the two buttons span the text column above them: 0 to 250 and 270 to 520, under a
    // title and link that run from 0 to 520.
    m->btnCopy = MakeButton(e, card, "btnCopy", {-150, -430}, {290, 100}, "COPY LINK", look::kAccent, 36);
    Wide(m->btnCopy, {125, -200}, {250, 100});
    m->btnShare = MakeButton(e, card, "btnShare", {150, -430}, {290, 100}, "SHARE", look::kDaily, 36);
    Wide(m->btnShare, {395, -200}, {250, 100});
}

}  // namespace

void BuildPackScene(Engine& e) {
    GameObject* canvas = Stretched(e, nullptr, "Canvas");
    // Made before the widgets because each one is stored in its fields as it is built.
    PackMaker* m = e.CreateObject("PackMaker")->Add<PackMaker>();
    // Wide: what the pack is and the check at the left, its pairs and the buttons at the right.
    Text* header = Label(e, canvas, "Header", {0, 560}, {420, 90}, "MAKE A PACK", 52, look::kTextLight, true);
    header->wrap = false;
    Wide(ui::Heading(header, 1), {-240, 320}, {420, 80});
    // Anchored to the top left corner and given no Wide place, so it stands at the same offset
    // from that corner in both layouts.
    m->btnHome =
        MakeButton(e, canvas, "btnHome", {95, -50}, {150, 76}, "HOME", look::kSecondary, 30, look::kTextLight, {0, 1});
    m->btnHome->cancel = true;
    m->fldTitle = InputBox(e, canvas, "fldTitle", {0, 450}, {680, 80}, 34, false, "Title, such as Opposites, week 3",
                           "Title of the pack");
    // The limit is in bytes, and a UTF-8 character takes up to four, so kPackTitleMax characters
    // fit in any script.
    m->fldTitle->maxBytes = 4 * kPackTitleMax;
    Wide(m->fldTitle, {-330, 210}, {600, 80});
    m->btnKind = MakeButton(e, canvas, "btnKind", {0, 355}, {680, 76}, "KIND: ANTONYMS", look::kSecondary, 32);
    Wide(m->btnKind, {-330, 115}, {600, 76});
    Text* help = Label(e, canvas, "LinesHelp", {0, 285}, {680, 50},
                       "One pair a line: word-answer|other answers|meaning", 26, look::kTextMuted);
    help->wrap = false;
    Wide(help, {-330, 40}, {600, 50});
    // The placeholder shows the format by example: in its second line "big" is the word, "small"
    // the answer and "little" another answer.
    m->fldLines = InputBox(e, canvas, "fldLines", {0, 40}, {680, 420}, 30, true, "hot-cold\nbig-small|little",
                           "Pairs, one a line");
    m->fldLines->maxBytes = kPackCodeMax / 2;
    // Goes with the box and type size: 420 less the 12 inset at top and bottom leaves 396, or 44 a
    // line for type of 30. Check it again if any of these change.
    m->fldLines->visibleLines = 9;
    Wide(m->fldLines, {330, 90}, {600, 420});
    m->btnPasteLines = MakeButton(e, canvas, "btnPasteLines", {-240, -210}, {200, 64}, "PASTE", look::kSecondary, 28);
    Wide(m->btnPasteLines, {130, -170}, {200, 64});
    // PASTE alone does not say what is pasted, so the label does.
    m->btnPasteLines->label = "Paste pairs";
    m->txtCheck = Label(e, canvas, "txtCheck", {0, -340}, {680, 180}, "", 26, kProblem);
    Wide(m->txtCheck, {-330, -95}, {600, 180});
    m->txtCheck->align = TextAlign::Left;
    m->btnAccept = MakeButton(e, canvas, "btnAccept", {0, -470}, {680, 64}, "KEEP THESE WORDS", look::kSecondary, 28);
    Wide(m->btnAccept, {-330, -235}, {600, 64});
    // Wide, PREVIEW and MAKE share the right column under the pairs: 35 to 325 and 340 to 630,
    // against the box's 30 to 630.
    m->btnPreview = MakeButton(e, canvas, "btnPreview", {-175, -575}, {330, 100}, "PREVIEW", look::kSecondary, 40);
    Wide(m->btnPreview, {180, -290}, {290, 96});
    m->btnMake = MakeButton(e, canvas, "btnMake", {175, -575}, {330, 100}, "MAKE", look::kAccent, 44);
    Wide(m->btnMake, {485, -290}, {290, 96});
    // A second root object, so the link panel is not a child of the page it covers.
    GameObject* over = Stretched(e, nullptr, "Panels");
    BuildLinkPanel(e, over, m);
}

void BuildHomePacks(Engine& e, GameObject* canvas, GameObject* over, HomeScene* home) {
    // Tall, it sits just under the day's pair, whose button ends at -575 while this one starts at
    // -586.
    home->btnPacks = MakeButton(e, canvas, "btnPacks", {0, -622}, {560, 72}, "PACKS", look::kSecondary, 34);
    Wide(home->btnPacks, {295, -210}, {560, 130});  // beside the day's pair
    Packs* p = e.CreateObject("Packs")->Add<Packs>();
    GameObject* card = nullptr;
    p->canvasPacks = ModalPanel(e, over, "canvasPacks", {640, 1080}, &card, {0, 0});
    // Wide: the rows in two columns under the heading and its buttons.
    Wide(card, {0, 0}, {1240, 700});
    Wide(ui::Heading(Label(e, card, "Heading", {0, 475}, {420, 70}, "PACKS", 50, look::kCardText, true), 2),
         {-390, 285}, {380, 70});
    p->btnClose = MakeButton(e, card, "btnClose", {255, 475}, {84, 84}, "X", look::kSecondary, 40);
    Wide(p->btnClose, {565, 285}, {84, 84});
    p->btnClose->cancel = true;
    p->btnClose->label = "Close";
    p->btnMake = MakeButton(e, card, "btnMake", {-140, 370}, {270, 90}, "MAKE A PACK", look::kAccent, 28);
    Wide(p->btnMake, {30, 285}, {270, 90});
    p->btnPaste = MakeButton(e, card, "btnPaste", {140, 370}, {270, 90}, "PASTE A CODE", look::kSecondary, 28);
    Wide(p->btnPaste, {320, 285}, {270, 90});
    p->btnPaste->label = "Paste a pack's code or link";
    // Takes the same space as the first rows, so it reads clearly only while those are hidden.
    p->txtEmpty = Label(e, card, "txtEmpty", {0, 120}, {540, 200},
                        "No packs yet. Open a pack's link, paste its code, or make one.", 30, look::kCardMuted);
    Wide(p->txtEmpty, {0, 40}, {900, 200});
    for (int i = 0; i < Packs::kRows; ++i) {
        // Rows are 112 high and 128 apart, from 250 down to -262 for the fifth. A sixth, at -390,
        // would run into MORE PACKS, so raising kRows needs a new layout.
        const float y = 250.f - 128.f * static_cast<float>(i);
        Button* b = MakeButton(e, card, "btnPack", {-45, y}, {490, 112}, "", look::kAccent, 30);
        GameObject* o = b->gameObject;
        // Insets go left, bottom, right, top. The title keeps the band from 52 to 106 of the
        // button's 112, and the line below it takes 8 to 52, so they meet without overlapping.
        o->FindChild("Label")->rect()->Stretch(20, 52, 20, 6);
        Text* title = o->FindChild("Label")->Get<Text>();
        GameObject* lineObj = e.CreateObject("Line", o);
        lineObj->Add<RectTransform>()->Stretch(20, 8, 20, 60);
        Text* line = lineObj->Add<Text>();
        line->fontSize = 24;
        line->wrap = false;
        line->SetColor(look::kTextLight);
        // A button beside the row rather than inside it, so a tap on X is not also a tap on the
        // pack.
        Button* x = MakeButton(e, card, "btnRemove", {250, y}, {96, 112}, "X", look::kSecondary, 36);
        // Wide: three rows at the left, two at the right.
        const float col = i < 3 ? -310.f : 300.f, wy = 150.f - 130.f * static_cast<float>(i % 3);
        // Row 4, for example, has i % 3 = 1 and stands in the right column at y 20, level with row
        // 1.
        Wide(b, {col - 50, wy}, {440, 112});
        Wide(x, {col + 230, wy}, {96, 112});
        // The four lists grow together, so one index means the same row in each of them.
        p->rowButtons.push_back(b);
        p->rowTitles.push_back(title);
        p->rowLines.push_back(line);
        p->rowRemove.push_back(x);
    }
    p->btnMore = MakeButton(e, card, "btnMore", {0, -420}, {540, 76}, "MORE PACKS", look::kSecondary, 30);
    Wide(p->btnMore, {0, -285}, {540, 76});
    GameObject* offerCard = nullptr;
    // No Wide places here: a card 620 square also fits a wide screen, which is at least 750 high.
    p->canvasOffer = ModalPanel(e, over, "canvasOffer", {620, 620}, &offerCard, {0, 0});
    ui::Heading(Label(e, offerCard, "Heading", {0, 225}, {420, 60}, "A PACK", 36, look::kCardMuted, true), 2);
    p->btnOfferClose = MakeButton(e, offerCard, "btnOfferClose", {245, 235}, {84, 84}, "X", look::kSecondary, 40);
    p->btnOfferClose->cancel = true;
    p->btnOfferClose->label = "Close";
    // The title and the info start empty, as the offer is not known when the scene is built.
    p->txtOfferTitle = Label(e, offerCard, "txtOfferTitle", {0, 120}, {540, 120}, "", 44, look::kCardText, true);
    p->txtOfferInfo = Label(e, offerCard, "txtOfferInfo", {0, -30}, {540, 150}, "", 32, look::kCardText);
    p->btnPlay = MakeButton(e, offerCard, "btnPlay", {0, -205}, {340, 110}, "PLAY", look::kAccent, 46);
    // Home gets the component and both panels, so this comes after the two ModalPanel calls that
    // make them.
    home->packs = p;
    home->canvasPacks = p->canvasPacks;
    home->canvasOffer = p->canvasOffer;
}

}  // namespace pt
