#include "scenes/Scenes.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "ads/AdRouting.h"
#include "ads/AdmobBanner.h"
#include "ads/AdmobRewardAds.h"
#include "ads/InterAdsDouble.h"
#include "ads/RewardAds.h"
#include "core/Daily.h"
#include "puzzle/PackPlay.h"
#include "scenes/PackScenes.h"
#include "screens/BtnSetup.h"
#include "screens/GameScene.h"
#include "screens/AudioPlay.h"
#include "screens/GameFace.h"
#include "screens/HomeScene.h"
#include "screens/Requests.h"
#include "screens/Settings.h"
#include "screens/StartScene.h"
#include "screens/Success.h"
#include "ui/Icons.h"
#include "ui/Widgets.h"

namespace pt {

namespace {

using ui::AddButtonIcon;
using ui::BorderedTile;
using ui::Icon;
using ui::Label;
using ui::MakeButton;
using ui::ModalPanel;
using ui::Placed;
using ui::Stretched;
using ui::Tile;
using ui::Wide;

// Draw layers: board tiles, then segments, then letters, then HUD, then panels.
constexpr int kLayerBoard = 1, kLayerSegments = 2, kLayerLetters = 3, kLayerHud = 4;

// On a screen wider than tall (wide reference pixels, 1334x750 at the least): the board
// stands at the right, and the HUD, the word and the prompt in the pane left of it. The
// pane's centre is kPane from the screen's; its items are at most kPaneWidth wide. The
// foot of the screen is kept clear for a banner.
constexpr float kWideBoard = 696, kWideBoardMargin = 40;
constexpr float kPane = -(kWideBoard + 2 * kWideBoardMargin) * 0.5f;
constexpr float kPaneRight = -(kWideBoard + 2 * kWideBoardMargin);  // from the screen's right edge
constexpr float kPaneWidth = 540;
// Top row of a wide screen: buttons 96 high (50 CSS pixels on a phone held sideways).
constexpr float kWideTopRow = -70;

// A line of text across a button, between `bottom` and `top` reference pixels of its height.
Text* ButtonLine(Engine& e, GameObject* button, const char* name, float bottom, float top, const std::string& text,
                 float size, bool bold) {
    GameObject* o = e.CreateObject(name, button);
    o->Add<RectTransform>()->anchorMin = {0, 0};
    o->rect()->anchorMax = {1, 0};
    o->rect()->offsetMin = {0, bottom};
    o->rect()->offsetMax = {0, top};
    Text* t = o->Add<Text>();
    t->SetText(text);
    t->fontSize = size;
    t->bold = bold;
    t->wrap = false;
    t->SetColor(look::kTextLight);
    return t;
}

// The coin balance in the top right corner, as the home screen and the HUD show it.
Text* CoinBalance(Engine& e, GameObject* parent, float y = -50) {
    Text* t = Label(e, parent, "txtCoins", {0, 0}, {0, 0}, "", 32, look::kCoin, true);
    t->gameObject->rect()->Place({1, 1}, {-130, y}, {230, 56});
    Wide(t, {-130, kWideTopRow}, {230, 56}, {1, 1});
    t->wrap = false;
    // The coin before the words, which start at the box's left.
    t->align = TextAlign::Left;
    ui::AddIcon(e, t->gameObject, Icon::Coin, {-30, 0}, 44, look::kCoin, look::kCoin, {0, 0.5f});
    return t;
}

void BuildPersistentObjects(Engine& e) {
    GameObject* audio = e.CreateObject("AudioPlay");
    audio->Add<AudioSource>();
    audio->Add<AudioPlay>()->clickClip = AudioClip{"click"};
    e.CreateObject("AdmobBanner")->Add<AdmobBanner>();
    e.CreateObject("AdmobRewardAds")->Add<AdmobRewardAds>();
    e.CreateObject("RewardAds")->Add<RewardAds>();
    e.CreateObject("InterAdsDouble")->Add<InterAdsDouble>();
}

void BuildTitle(Engine& e) {
    BuildPersistentObjects(e);  // later copies remove themselves
    GameObject* canvas = Stretched(e, nullptr, "Canvas");
    ui::Heading(Label(e, canvas, "Title", {0, 250}, {700, 150}, "PAIRTRACE", 108, look::kTextLight, true), 1);
    Label(e, canvas, "Tagline", {0, 140}, {680, 70}, "Trace the hidden partner word", 38, look::kTextMuted);
    // A little board motif: BAD and its partner, read as the word.
    GameObject* motif = Placed(e, canvas, "Motif", {0, -20}, {506, 116});
    motif->a11y = A11y::Word;
    const char* letters[] = {"G", "O", "O", "D"};
    for (int i = 0; i < 4; ++i) {
        GameObject* tile = Placed(e, motif, "Tile", {-195.f + i * 130.f, 0}, {116, 116});
        tile->Add<Image>()->SetSprite(Tile("tile", i < 2 ? look::kTileHighlight : look::kTileNormal));
        GameObject* l = Stretched(e, tile, "Letter");
        Text* t = l->Add<Text>();
        t->SetText(letters[i]);
        t->fontSize = 64;
        t->bold = true;
        t->SetColor(i < 2 ? look::kLetterTraced : look::kLetter);
    }
    GameObject* ctl = e.CreateObject("StartScene");
    StartScene* ss = ctl->Add<StartScene>();
    ss->btnPlay = MakeButton(e, canvas, "btnPlay", {0, -260}, {420, 130}, "PLAY", look::kAccent, 56);
    ss->btnPlay->AddListener([ss] { ss->BtnPlay(); });
}

Settings* BuildSettings(Engine& e, GameObject* parent, const GameTypeTable& types, bool withLevel);
Requests* BuildRequests(Engine& e, GameObject* hud);

void BuildHome(Engine& e, const GameCatalog& catalog) {
    const GameTypeTable& types = catalog.types;
    GameObject* canvas = Stretched(e, nullptr, "Canvas");
    Wide(ui::Heading(Label(e, canvas, "Header", {0, 430}, {700, 110}, "CHOOSE A GAME", 64, look::kTextLight, true), 1),
         {0, -75}, {700, 100}, {0.5f, 1});
    HomeScene* hs = e.CreateObject("HomeScene")->Add<HomeScene>();
    hs->gameTypes = &types;
    hs->txtCoins = CoinBalance(e, canvas);
    // One button per type in a column centred 60 px below the middle; more types, smaller buttons.
    const float n = static_cast<float>(types.size());
    const float step = n > 3 ? 720.f / n : 240.f;
    const float height = 190.f * step / 240.f;
    const float k = height / 190.f;
    // Wide: the same buttons in a row.
    const float wideWidth = std::min(400.f, (1260.f - 30.f * (n - 1)) / n);
    for (size_t i = 0; i < types.size(); ++i) {
        const float y = -60.f + step * ((n - 1) * 0.5f - static_cast<float>(i));
        Button* b = MakeButton(e, canvas, types[i].button.c_str(), {0, y}, {560, height}, types[i].name, look::kAccent);
        Wide(b, {(static_cast<float>(i) - (n - 1) * 0.5f) * (wideWidth + 30), 40}, {wideWidth, height});
        GameObject* o = b->gameObject;
        // Three lines: the name, an example pair, and where the player is.
        o->FindChild("Label")->rect()->Stretch(0, 96 * k, 0, 6 * k);
        ButtonLine(e, o, "Example", 50 * k, 96 * k, types[i].example, 30 * k, false);
        hs->typeProgress.push_back(ButtonLine(e, o, "Progress", 8 * k, 50 * k, "", 30 * k, true));
        hs->typeButtons.push_back(b);
    }
    // The day's pair, under the column.
    hs->btnDaily = MakeButton(e, canvas, "btnDaily", {0, -510}, {560, 130}, "DAILY PAIR", look::kDaily, 44);
    Wide(hs->btnDaily, {-295, -210}, {560, 130});  // the packs beside it
    hs->btnDaily->gameObject->FindChild("Label")->rect()->Stretch(0, 52, 0, 6);
    hs->txtDaily = ButtonLine(e, hs->btnDaily->gameObject, "Date", 8, 52, "", 30, false);
    // The settings and statistics, over the screen.
    hs->btnSettings = MakeButton(e, canvas, "btnSettings", {95, -50}, {150, 76}, "MENU", look::kSecondary, 30,
                                 look::kTextLight, {0, 1});
    Wide(hs->btnSettings, {95, kWideTopRow}, {150, 96}, {0, 1});
    AddButtonIcon(e, hs->btnSettings, Icon::Menu, 32, look::kTextLight, look::kSecondary);
    GameObject* over = Stretched(e, nullptr, "Panels");
    over->layer = kLayerHud;
    Requests* requests = BuildRequests(e, over);
    Settings* settings = BuildSettings(e, over, types, false);
    settings->dialog = requests;
    settings->levelFiles = &catalog.levels;
    hs->canvasSettings = settings->gameObject;
    hs->canvasRequests = requests->gameObject;
    BuildHomePacks(e, canvas, over, hs);
}

Prefab CellPrefab() {
    return Prefab{[](GameObject& cell) {
        Engine& e = Engine::Get();
        cell.Add<RectTransform>();
        Image* img = cell.Add<Image>();
        img->SetSprite(Tile("tile-normal", look::kTileNormal));
        img->raycastTarget = true;
        cell.Add<Button>()->focusable = false;  // the board has keys of its own
        cell.Add<BtnSetup>();
        GameObject* letter = e.CreateObject("Letter", &cell);
        letter->Add<RectTransform>()->Stretch();
        letter->layer = kLayerLetters;
        Text* t = letter->Add<Text>();
        t->fontSize = 66;
        t->bold = true;
        t->wrap = false;
        t->SetColor(look::kLetter);
    }};
}

GameObject* Skin(Engine& e, GameObject* parent, const Sprite& look) {
    GameObject* o = e.CreateObject(look.name, parent);
    o->Add<Image>()->SetSprite(look);
    o->SetActive(false);
    return o;
}

Requests* BuildRequests(Engine& e, GameObject* hud) {
    GameObject* card = nullptr;
    GameObject* panel = ModalPanel(e, hud, "canvasRequests", {620, 560}, &card);
    Requests* r = panel->Add<Requests>();
    // The title keeps clear of the close button on its right (at x 208 to 292), and a
    // long one shrinks to fit on one line.
    r->txtTitle = Label(e, card, "txtTitle", {0, 190}, {400, 90}, "", 50, look::kCardText, true);
    r->txtTitle->wrap = false;
    ui::Heading(r->txtTitle, 2);
    r->txtContent = Label(e, card, "txtContent", {0, 30}, {540, 210}, "", 34, look::kCardText);
    r->btnOK = MakeButton(e, card, "btnOK", {0, -185}, {300, 110}, "OK", look::kAccent, 46);
    r->btnClose = MakeButton(e, card, "btnClose", {250, 220}, {84, 84}, "X", look::kSecondary, 40);
    Wide(r->btnClose, {250, 216}, {92, 92});
    r->btnClose->cancel = true;
    r->btnClose->label = "Close";
    return r;
}

// A small heading over a group of the settings panel.
void SectionHeading(Engine& e, GameObject* card, const char* name, float y, const char* text) {
    ui::Heading(Label(e, card, name, {0, y}, {540, 40}, text, 26, look::kCardMuted, true), 3)->wrap = false;
}

// The wide settings card's columns, filled from the top: each item is placed under the
// last one in its column.
struct WideColumns {
    static constexpr float kBetween = 30, kGap = 12;
    std::vector<float> width, x, y;
    // Columns of these widths side by side, centred on the card.
    WideColumns(float topY, std::vector<float> widths) : width(std::move(widths)), y(width.size(), topY) {
        float total = kBetween * static_cast<float>(width.size() - 1);
        for (float w : width) total += w;
        float left = -total * 0.5f;
        for (float w : width) {
            x.push_back(left + w * 0.5f);
            left += w + kBetween;
        }
    }
    float Total() const { return x.back() + width.back() * 0.5f - (x.front() - width.front() * 0.5f); }
    // Items side by side share a row: `dx` shifts one along it, and only the last (dx <= 0)
    // moves the column on.
    void Add(size_t col, GameObject* o, float height, float w = 0, float dx = 0) {
        Wide(o, {x[col] + dx, y[col] - height * 0.5f}, {w > 0 ? w : width[col], height});
        if (dx <= 0) y[col] -= height + kGap;
    }
};

// A setting that is on or off: its name and state in words at the left, a switch at the
// right that shows the same state. The rows' words line up after room for an icon, which
// the sound row has.
Button* SwitchRow(Engine& e, GameObject* card, const char* name, float y, Text** label, GameObject** knob,
                  bool soundIcon = false) {
    Button* b = MakeButton(e, card, name, {0, y}, {540, 70}, "", look::kSecondary, 30);
    GameObject* text = b->gameObject->FindChild("Label");
    text->rect()->Stretch(84, 0, 150, 0);
    text->rect()->StretchWide(84, 0, 125, 0);
    *label = text->Get<Text>();
    if (*label) (*label)->align = TextAlign::Left;
    if (soundIcon)
        ui::AddIcon(e, b->gameObject, Icon::Sound, {52, 0}, 44, look::kTextLight, look::kSecondary, {0, 0.5f});
    GameObject* track = Placed(e, b->gameObject, "Switch", {-70, 0}, {96, 48}, {1, 0.5f});
    track->Add<Image>()->SetSprite(Tile("switch", look::kSwitchOff, 24));
    *knob = Placed(e, track, "Knob", {0, 0}, {40, 40});
    (*knob)->Add<Image>()->SetSprite(Tile("knob", look::kTextLight, 20));
    return b;
}

// The settings panel, on the puzzle screen (with the level's own buttons) or on home.
// Groups stack from the top: play, sound and motion, progress, about and statistics.
// The settings sideways: the groups side by side in three columns (two on home, which has
// no play group), under the heading, the coins and the close button.
void PlaceSettingsWide(Settings* s, GameObject* card, bool withLevel) {
    constexpr float kHeight = 640, kRow = 88, kHeading = 40;
    WideColumns cols(kHeight * 0.5f - 100,
                     withLevel ? std::vector<float>{340, 460, 380} : std::vector<float>{460, 380});
    const float w = cols.Total() + 60, top = kHeight * 0.5f - 55;
    Wide(card, {0, 30}, {w, kHeight});
    Wide(card->FindChild("Heading"), {0, top}, {360, 70});
    Wide(s->btnClose, {w * 0.5f - 62, top}, {92, 92});
    Wide(card->FindChild("CoinLabel"), {-w * 0.5f + 100, top}, {140, 56});
    Wide(s->txtTotalCoin, {-w * 0.5f + 225, top}, {100, 56});
    size_t col = 0;
    if (withLevel) {
        cols.Add(col, card->FindChild("PlayHeading"), kHeading);
        for (Button* b : {s->btnHowToPlay, s->btnMoreCoin, s->btnReset, s->btnHome}) cols.Add(col, b->gameObject, kRow);
        ++col;
    }
    cols.Add(col, card->FindChild("SoundHeading"), kHeading);
    for (Button* b : {s->btnSound, s->btnVibration, s->btnMotion}) cols.Add(col, b->gameObject, kRow);
    cols.Add(col, card->FindChild("ProgressHeading"), kHeading);
    const float half = (cols.width[col] - WideColumns::kGap) * 0.5f;
    cols.Add(col, s->btnPasteProgress->gameObject, kRow, half, (half + WideColumns::kGap) * 0.5f);
    cols.Add(col, s->btnCopyProgress->gameObject, kRow, half, -(half + WideColumns::kGap) * 0.5f);
    ++col;
    cols.Add(col, card->FindChild("AboutHeading"), kHeading);
    cols.Add(col, s->btnRate->gameObject, kRow);
    cols.Add(col, card->FindChild("StatsHeading"), kHeading);
    cols.Add(col, s->txtStats->gameObject, 250);
}

// The settings panel, on the puzzle screen (with the level's own buttons) or on home.
// Groups stack from the top: play, sound and motion, progress, about and statistics.
Settings* BuildSettings(Engine& e, GameObject* parent, const GameTypeTable& types, bool withLevel) {
    constexpr float kPlayGroup = 211;  // the play group's heading and two rows
    const float height = withLevel ? 1140 : 1140 - kPlayGroup;
    GameObject* card = nullptr;
    GameObject* panel = ModalPanel(e, parent, "canvasSettings", {620, height}, &card);
    // Kept clear of a banner at the foot of a small phone's screen.
    card->rect()->Place({0.5f, 0.5f}, {0, withLevel ? 70.f : 40.f}, {620, height});
    Settings* s = panel->Add<Settings>();
    s->gameTypes = &types;
    float y = height * 0.5f - 55;
    ui::Heading(Label(e, card, "Heading", {0, y}, {420, 70}, "SETTINGS", 50, look::kCardText, true), 2);
    s->btnClose = MakeButton(e, card, "btnClose", {250, y}, {84, 84}, "X", look::kSecondary, 40);
    s->btnClose->cancel = true;
    s->btnClose->label = "Close";
    y -= 75;
    Label(e, card, "CoinLabel", {-90, y}, {240, 56}, "COINS", 34, look::kCardText);
    s->txtTotalCoin = Label(e, card, "txtTotalCoin", {90, y}, {200, 56}, "0", 40, look::kCardText, true);
    const Vec2 half{264, 76};
    if (withLevel) {
        // Play: the level and the coins.
        SectionHeading(e, card, "PlayHeading", y -= 65, "PLAY");
        y -= 60;
        s->btnHowToPlay = MakeButton(e, card, "btnHowToPlay", {-138, y}, half, "HOW TO PLAY", look::kAccent, 27);
        s->btnReset = MakeButton(e, card, "btnReset", {138, y}, half, "RESTART LEVEL", look::kSecondary, 27);
        y -= 86;
        s->btnMoreCoin = MakeButton(e, card, "btnMoreCoin", {-138, y}, half, "MORE COINS", look::kAccent, 27);
        s->btnHome = MakeButton(e, card, "btnHome", {138, y}, half, "HOME", look::kSecondary, 27);
    }
    // Sound and motion: switches with their state in words.
    SectionHeading(e, card, "SoundHeading", y -= 66, "SOUND AND MOTION");
    s->btnSound = SwitchRow(e, card, "btnSound", y -= 56, &s->txtSound, &s->knobSound, true);
    s->btnVibration = SwitchRow(e, card, "btnVibration", y -= 78, &s->txtVibration, &s->knobVibration);
    s->btnMotion = SwitchRow(e, card, "btnMotion", y -= 78, &s->txtMotion, &s->knobMotion);
    // Progress to and from another device.
    SectionHeading(e, card, "ProgressHeading", y -= 64, "PROGRESS");
    y -= 57;
    s->btnCopyProgress = MakeButton(e, card, "btnCopyProgress", {-138, y}, half, "COPY CODE", look::kSecondary, 27);
    s->btnCopyProgress->label = "Copy progress code";
    s->btnPasteProgress = MakeButton(e, card, "btnPasteProgress", {138, y}, half, "PASTE CODE", look::kSecondary, 27);
    s->btnPasteProgress->label = "Paste progress code";
    // About: the game in the store, and what it has kept of the player's play.
    SectionHeading(e, card, "AboutHeading", y -= 64, "ABOUT");
    s->btnRate = MakeButton(e, card, "btnRate", {0, y -= 56}, {540, 70}, "RATE THE GAME", look::kSecondary, 27);
    ui::Heading(Label(e, card, "StatsHeading", {0, y -= 60}, {500, 40}, "STATISTICS", 26, look::kCardText, true), 3);
    s->txtStats = Label(e, card, "txtStats", {0, y - 105}, {540, 170}, "", 26, look::kCardMuted);
    PlaceSettingsWide(s, card, withLevel);
    return s;
}

void BuildSuccess(Engine& e, GameObject* hud, GameFace* face, size_t typeCount) {
    GameObject* card = nullptr;
    GameObject* panel = ModalPanel(e, hud, "canvasSuccess", {620, 760}, &card);
    Success* s = panel->Add<Success>();
    s->typeCount = typeCount;
    s->card = card;
    // Wide: the pair and its meanings at the left, what comes next at the right.
    Wide(card, {0, 20}, {1200, 560});
    Wide(ui::Heading(Label(e, card, "Heading", {0, 320}, {520, 60}, "WELL DONE!", 40, look::kAccent, true), 2),
         {-300, 215}, {520, 60});
    s->txtGType = Label(e, card, "txtGType", {0, 255}, {520, 70}, "", 50, look::kCardText, true);
    Wide(s->txtGType, {-300, 150}, {520, 70});
    s->txtConent = Label(e, card, "txtConent", {0, 175}, {540, 90}, "", 40, look::kCardText);
    Wide(s->txtConent, {-300, 75}, {540, 80});
    // The words' meanings under the pair, wrapped and shrunk to fit the card.
    s->txtMeaning = Label(e, card, "txtMeaning", {0, 45}, {540, 160}, "", 30, look::kCardMuted);
    Wide(s->txtMeaning, {-300, -110}, {540, 260});
    s->txtDaily = Label(e, card, "txtDaily", {0, -62}, {540, 44}, "", 28, look::kCardText, true);
    s->txtDaily->wrap = false;
    s->txtReward = Label(e, card, "txtReward", {0, -62}, {540, 44}, "", 30, look::kCardText, true);
    s->txtReward->wrap = false;
    for (Text* t : {s->txtDaily, s->txtReward}) Wide(t, {300, 190}, {540, 44});
    s->txtNext = Label(e, card, "txtNext", {0, -335}, {540, 38}, "", 26, look::kCardMuted, true);
    Wide(s->txtNext, {300, -190}, {540, 38});
    s->txtNext->wrap = false;
    s->btnNext = MakeButton(e, card, "btnNext", {0, -145}, {440, 110}, "NEXT", look::kAccent, 46);
    s->btnShare = MakeButton(e, card, "btnShare", {0, -145}, {440, 110}, "SHARE", look::kDaily, 46);
    for (Button* b : {s->btnNext, s->btnShare}) Wide(b, {300, 75}, {440, 110});
    AddButtonIcon(e, s->btnShare, Icon::Share, 50, look::kTextLight, look::kDaily);
    s->btnShare->gameObject->SetActive(false);
    s->btnHome = MakeButton(e, card, "btnHome", {-115, -260}, {210, 86}, "HOME", look::kSecondary, 34);
    Wide(s->btnHome, {185, -65}, {210, 96});
    s->btnHome->cancel = true;  // the panel has no close button: Escape leaves for home
    s->btnRate = MakeButton(e, card, "btnRate", {115, -260}, {210, 86}, "RATE", look::kSecondary, 34);
    Wide(s->btnRate, {415, -65}, {210, 96});
    face->canvasSuccess = panel;
}

// The HUD and its panels: MENU, HINT, the title and the coins; the request dialog, the
// settings and the level-complete panel.
GameFace* BuildHud(Engine& e, const GameCatalog& catalog, Requests** requests) {
    GameObject* hud = Stretched(e, nullptr, "HUD");
    hud->layer = kLayerHud;
    GameFace* face = hud->Add<GameFace>();
    face->btnSettings =
        MakeButton(e, hud, "btnSettings", {95, -85}, {150, 96}, "MENU", look::kSecondary, 32, look::kTextLight, {0, 1});
    face->btnHint =
        MakeButton(e, hud, "btnHint", {-95, -85}, {150, 96}, "HINT", look::kAccent, 32, look::kTextLight, {1, 1});
    face->txtGType = Label(e, hud, "txtGType", {0, -85}, {380, 80}, "", 30, look::kTextLight, true);
    face->txtGType->gameObject->rect()->Place({0.5f, 1}, {0, -85}, {380, 80});
    face->txtGType->wrap = false;  // one line, shrunk to fit
    ui::Heading(face->txtGType, 1);
    face->txtCoins = CoinBalance(e, hud, -165);
    AddButtonIcon(e, face->btnSettings, Icon::Menu, 34, look::kTextLight, look::kSecondary);
    AddButtonIcon(e, face->btnHint, Icon::Hint, 40, look::kTextLight, look::kAccent);
    // Wide: MENU and HINT at the top corners of the pane, the title and the coins under them.
    Wide(face->btnSettings, {95, kWideTopRow}, {150, 96}, {0, 1});
    Wide(face->btnHint, {kPaneRight - 95, kWideTopRow}, {150, 96}, {1, 1});
    Wide(face->txtGType, {kPane, -165}, {kPaneWidth, 60}, {0.5f, 1});
    Wide(face->txtCoins, {kPane + 20, -232}, {230, 56}, {0.5f, 1});
    *requests = BuildRequests(e, hud);
    face->canvasRequests = (*requests)->gameObject;
    Settings* settings = BuildSettings(e, hud, catalog.types, true);
    settings->dialog = *requests;
    settings->levelFiles = &catalog.levels;
    face->canvasSettings = settings->gameObject;
    BuildSuccess(e, hud, face, catalog.types.size());
    return face;
}

// The word, the prompt and the notes over and under the board.
void BuildWords(Engine& e, GameObject* puzzle, GameScene* gs) {
    gs->txtSrc = Label(e, puzzle, "txtSrc", {0, 410}, {700, 130}, "", 88, look::kTextLight, true);
    gs->txtSliding = Label(e, puzzle, "txtSliding", {0, 290}, {700, 90}, "", 42, look::kTextMuted);
    gs->txtSliding->wrap = false;
    // A pill over the prompt, hidden until a release that does not solve.
    GameObject* note = Placed(e, puzzle, "note", {0, 292}, {640, 72});
    note->Add<Image>()->SetSprite(Tile("note", look::kWrongNote, 30));
    gs->txtWrong = Label(e, note, "txtWrong", {0, 0}, {600, 66}, "", 40, look::kTextLight, true);
    gs->txtWrong->wrap = false;
    note->SetActive(false);
    gs->txtLesson = Label(e, puzzle, "txtLesson", {0, -505}, {660, 100}, "", 34, look::kTextLight, true);
    // Wide: in the pane left of the board, from the word down.
    Wide(gs->txtSrc, {kPane, 45}, {kPaneWidth, 120});
    Wide(gs->txtSliding, {kPane, -60}, {kPaneWidth, 80});
    Wide(note, {kPane, -58}, {kPaneWidth, 72});
    Wide(gs->txtWrong, {0, 0}, {kPaneWidth - 40, 66});
    Wide(gs->txtLesson, {kPane, -190}, {kPaneWidth, 110});
}

// The board's frame and grid, the trace's segments and the cells' skins.
void BuildBoard(Engine& e, GameObject* puzzle, GameScene* gs) {
    static const Prefab kCell = CellPrefab();
    GameObject* frame = Placed(e, puzzle, "frFill", {0, -99}, {696, 696});
    frame->Add<Image>()->SetSprite(Tile("frame", Color{34, 42, 74, 255}, 40));
    frame->layer = kLayerBoard;
    gs->frPlayAsBoard = Placed(e, puzzle, "frPlayAsBoard", {0, -99}, {656, 656});
    // Wide: at the right, the screen's height.
    Wide(frame, {-kWideBoard * 0.5f - kWideBoardMargin, 0}, {kWideBoard, kWideBoard}, {1, 0.5f});
    Wide(gs->frPlayAsBoard, {-kWideBoard * 0.5f - kWideBoardMargin, 0}, {656, 656}, {1, 0.5f});
    gs->frPlayAsBoard->layer = kLayerBoard;
    GridLayout* grid = gs->frPlayAsBoard->Add<GridLayout>();
    grid->cellSize = {120, 120};
    grid->spacing = {14, 14};
    grid->columns = Board::kCols;
    gs->lineRens = e.CreateObject("lineRens", puzzle);
    gs->lineRens->layer = kLayerSegments;
    for (int i = 0; i < Board::kCells - 1; ++i) {
        GameObject* seg = e.CreateObject("segment", gs->lineRens);
        seg->Add<LineRenderer>()->color = look::kSegment;
        seg->SetActive(false);
    }
    GameObject* skins = e.CreateObject("skins", puzzle);
    gs->btnSkinNormalPrefab = Skin(e, skins, Tile("tile-normal", look::kTileNormal));
    gs->btnSkinHLPrefab = Skin(e, skins, Tile("tile-highlight", look::kTileHighlight));
    // Revealed and solved cells carry a border, a mark that is not colour alone.
    gs->btnSkinHintPrefab = Skin(e, skins, BorderedTile("tile-hint", look::kTileHint, look::kTileHintBorder));
    gs->btnSkinSolvedPrefab = Skin(e, skins, BorderedTile("tile-solved", look::kTileSolved, look::kTileSolvedBorder));
    gs->btnAsBoardChildPrefab = &kCell;
}

void BuildGame(Engine& e, const GameCatalog& catalog, const SceneHooks& hooks) {
    Requests* requests = nullptr;
    GameFace* face = BuildHud(e, catalog, &requests);
    GameObject* puzzle = Stretched(e, nullptr, "Puzzle");
    GameScene* gs = puzzle->Add<GameScene>();
    gs->face = face;
    gs->gameTypes = &catalog.types;
    gs->texAssets = &catalog.levels;
    gs->meaningAssets = &catalog.meanings;
    gs->alsoAssets = &catalog.also;
    gs->meaningsWanted = hooks.meaningsWanted;
    BuildWords(e, puzzle, gs);
    BuildBoard(e, puzzle, gs);
    requests->onHint = [gs] { gs->Hint(); };
    requests->onClosed = [gs] { gs->DialogClosed(); };
    face->onHowToPlay = [gs] { gs->QueueLesson(); };
    // Keys: the board's first, then Escape opens the settings as MENU does.
    e.SetKeyHandler([gs, face](const KeyEvent& k) {
        if (gs->OnKey(k)) return true;
        if (k.key != Key::Escape) return false;
        face->OpenSettings();
        return true;
    });
}

}  // namespace

void RegisterGameScenes(Engine& e, const GameCatalog& catalog, SceneHooks hooks) {
    daily::SetPlaying(false);  // a new game opens the stored type's level
    PackPlay::SetPlaying(std::nullopt);
    e.SetLaunchSetup(BuildPersistentObjects);
    e.RegisterScene(kTitleSceneName, BuildTitle);
    e.RegisterScene("HomeScene", [&catalog](Engine& eng) { BuildHome(eng, catalog); });
    e.RegisterScene("GameScene", [&catalog, hooks](Engine& eng) { BuildGame(eng, catalog, hooks); });
    e.RegisterScene("PackScene", BuildPackScene);
    // A watched video pays through the puzzle screen while one is up.
    AdRouting::SetRewardHandler([] {
        if (!GameScene::Inst) return false;
        GameScene::Inst->RewardSuccess();
        return true;
    });
}

}  // namespace pt
