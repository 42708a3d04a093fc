// The game in a browser tab. The page's events become the same engine calls the desktop
// makes; the loop runs only when something is due: an input, a timed task or a post.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/sdk.h"
#include "engine/engine.h"
#include "engine/text_util.h"
#include "engine/tween.h"
#include "platform/app.h"
#include "puzzle/PackPlay.h"
#include "platform/json.h"
#include "platform/levels.h"
#include "screens/BtnSetup.h"
#include "screens/GameScene.h"
#include "platform/web/canvas_js.h"
#include "platform/web/h5_ads.h"
#include "platform/web/web_platform.h"
#include "scenes/Scenes.h"

namespace {

constexpr const char* kStoreKey = "pairtrace.store";
// The packs opened in this browser: a key of their own beside the store's.
constexpr const char* kShelfKey = "pairtrace.packs";

struct Game {
    pt::GameCatalog catalog = pt::BuiltInCatalog();
    pt::WebPlatform platform{kStoreKey};
    // Made once and kept for as long as the page lives: nothing ever ends it.
    pt::App* app = nullptr;
    pt::Engine* engine = nullptr;  // the app's
    // A frame was drawn that the accessible mirror has not seen yet.
    bool mirrorDue = false;
};

Game* game = nullptr;

pt::Screen ReadScreen() {
    pt::Screen s;
    float dpi = 160;
    ptjs_screen(&s.width, &s.height, &dpi);
    s.dpi = dpi;
    return s;
}

// Asks for the next frame when the engine needs one now, else a wake-up when it next does.
// The mirror waits for a frame too, except while a finger traces (it catches up after).
void Schedule() {
    pt::Engine& e = *game->engine;
    const pt::Engine::Wake wake = e.NextWake();
    if (wake.now || (game->mirrorDue && !e.pointerPressed())) {
        ptjs_request_frame();
        return;
    }
    ptjs_wake_after(wake.at < 0 ? -1 : std::max(0.0, (wake.at - game->platform.Now()) * 1000.0));
}

// "x", "y", "w" and "h" to the hundredth of a pixel.
void WriteRect(pt::JsonWriter& j, const pt::Rect& r) {
    const float v[] = {r.x, r.y, r.w, r.h};
    for (int i = 0; i < 4; ++i) j.Key(std::string_view(&"xywh"[i], 1)).Raw(pt::FixedNumber(v[i], 2));
}

// What is on screen by name, for the page's debug hook: board cells (row, column) with their
// letters, buttons by their path from the root with their labels, and the texts shown.
void Collect(const pt::GameObject& o, const std::string& parentPath, pt::JsonWriter& cells, pt::JsonWriter& buttons,
             pt::JsonWriter& texts) {
    if (!o.activeInHierarchy()) return;
    const std::string path = parentPath.empty() ? o.name : parentPath + "/" + o.name;
    const pt::RectTransform* rt = o.rect();
    const pt::Text* t = o.GetInChildren<pt::Text>();
    const std::string_view label = t ? std::string_view(t->text()) : std::string_view();
    if (const pt::BtnSetup* cell = o.Get<pt::BtnSetup>(); rt && cell) {
        cells.BeginObject().Key("row").Int(cell->cell.row).Key("col").Int(cell->cell.col);
        WriteRect(cells, rt->rect);
        cells.Key("letter").String(label).EndObject();
    } else if (rt && o.Get<pt::Button>()) {
        buttons.BeginObject().Key("path").String(path);
        WriteRect(buttons, rt->rect);
        buttons.Key("label").String(label).EndObject();
    }
    if (const pt::Text* own = o.Get<pt::Text>(); own && !own->text().empty()) texts.String(own->text());
    for (const auto& ch : o.children) Collect(*ch, path, cells, buttons, texts);
}

// An object's name among its siblings: "name", or "name#k" for the k-th (from 1) after
// the first of that name.
std::string Segment(const pt::GameObject* o) {
    int before = 0;
    for (const auto& ch : o->parent ? o->parent->children : pt::Engine::Get().roots()) {
        if (ch.get() == o) break;
        if (ch->name == o->name) ++before;
    }
    return before ? o->name + "#" + std::to_string(before) : o->name;
}

// The path from the root, unique among the objects alive.
std::string PathOf(const pt::GameObject* o) {
    std::string p = Segment(o);
    for (o = o->parent; o; o = o->parent) p = Segment(o) + "/" + p;
    return p;
}

bool InOrUnder(const pt::GameObject* o, const pt::GameObject* ancestor) {
    for (; o; o = o->parent)
        if (o == ancestor) return true;
    return false;
}

// ---- the accessible mirror ----
// The page keeps real, labelled elements over what the canvas shows: every text a player
// can read now, every button a tap reaches, and the board as a grid while it can be played,
// in reading order. Buttons are named by their path from the root.

bool Mirrored(pt::Engine& e, const pt::GameObject& o) {
    const pt::Button* b = o.Get<pt::Button>();
    return b && b->focusable && e.Reachable(&o);
}

// Not under a panel or a dialog: a tap at its middle would land on it or on what holds it.
bool Readable(pt::Engine& e, const pt::GameObject& o) {
    const pt::RectTransform* rt = o.rect();
    if (!rt || rt->rect.w <= 0 || rt->rect.h <= 0) return false;
    const pt::Vec2 c = rt->rect.Centre();
    const pt::GameObject* hit = e.HitTest(c.x, c.y);
    return !hit || InOrUnder(&o, hit);
}

// 1 to 3 for a heading, else 0.
int HeadingLevel(const pt::GameObject& o) {
    const int k = static_cast<int>(o.a11y) - static_cast<int>(pt::A11y::Heading1) + 1;
    return k >= 1 && k <= 3 ? k : 0;
}

// The texts under `o` run together: letters on tiles, read as the word they spell.
void AppendWord(const pt::GameObject& o, std::string& out) {
    if (!o.activeSelf()) return;
    if (const pt::Text* t = o.Get<pt::Text>()) out += t->text();
    for (const auto& ch : o.children) AppendWord(*ch, out);
}

void MirrorItems(pt::Engine& e, pt::GameObject& o, const pt::GameObject* board, std::vector<pt::GameObject*>& out) {
    if (o.destroyed || !o.activeSelf()) return;
    if (&o == board) {
        out.push_back(&o);
        return;
    }
    if (o.Get<pt::Button>()) {
        if (Mirrored(e, o)) out.push_back(&o);
        return;  // its texts are its name
    }
    if (o.a11y == pt::A11y::Word) {
        if (Readable(e, o)) out.push_back(&o);
        return;  // its texts are the word
    }
    if (const pt::ModuleImage* m = o.Get<pt::ModuleImage>(); m && m->size() > 0 && Readable(e, o)) out.push_back(&o);
    // The screen's title stays under a panel: the page keeps its heading, as the screen
    // stays drawn under the dim.
    if (const pt::Text* t = o.Get<pt::Text>();
        t && !t->text().empty() && (Readable(e, o) || (HeadingLevel(o) == 1 && o.activeInHierarchy())))
        out.push_back(&o);
    for (const auto& ch : o.children) MirrorItems(e, *ch, board, out);
}

// A layer over the whole screen that takes every tap while it is up (a panel's dim, a
// full-screen ad): what is on it is a modal dialog to a screen reader.
bool TakesEveryTap(pt::Engine& e, const pt::GameObject& o) {
    const pt::Image* img = o.Get<pt::Image>();
    const pt::RectTransform* rt = o.rect();
    if (!img || !img->raycastTarget || !rt) return false;
    const pt::Rect& r = rt->rect;
    const pt::Screen& s = e.screen();
    return r.x <= 0.5f && r.y <= 0.5f && r.x + r.w >= static_cast<float>(s.width) - 0.5f &&
           r.y + r.h >= static_cast<float>(s.height) - 0.5f;
}

const pt::GameObject* DialogOf(pt::Engine& e, const pt::GameObject* o) {
    for (; o; o = o->parent)
        if (TakesEveryTap(e, *o)) return o;
    return nullptr;
}

// A button's name: its own label, else the texts drawn on it.
void AppendTexts(const pt::GameObject& o, std::string& out) {
    if (!o.activeSelf()) return;
    if (const pt::Text* t = o.Get<pt::Text>(); t && !t->text().empty()) {
        if (!out.empty()) out += ", ";
        out += t->text();
    }
    for (const auto& ch : o.children) AppendTexts(*ch, out);
}

// Whole screen pixels: plenty for placing an element, and cheap to write.
void WriteBox(pt::JsonWriter& j, const char* key, const pt::Rect& r) {
    const float v[] = {r.x, r.y, r.w, r.h};
    j.Key(key).BeginArray();
    for (float x : v) j.Int(std::lround(x));
    j.EndArray();
}

void WritePath(pt::JsonWriter& j, const pt::GameObject* o) {
    if (o)
        j.String(PathOf(o));
    else
        j.Null();
}

// The board while it can be played: its box, the prompt line's, whether a trace is shown,
// and each cell's box, letter and state.
void WriteBoard(pt::JsonWriter& j, pt::GameScene& gs, const pt::GameObject& board) {
    const pt::Board& b = *gs.board();
    j.BeginObject().Key("t").String("g");
    WriteBox(j, "r", board.rect()->rect);
    if (gs.txtSliding && gs.txtSliding->gameObject->rect()) WriteBox(j, "p", gs.txtSliding->gameObject->rect()->rect);
    j.Key("w").Int(b.trace().empty() ? 0 : 1);
    j.Key("cells").BeginArray();
    for (int row = 0; row < pt::Board::kRows; ++row)
        for (int col = 0; col < pt::Board::kCols; ++col) {
            const pt::CellIndex c{row, col};
            const pt::GameObject* cell = gs.CellObject(c);
            j.BeginObject();
            WriteBox(j, "r", cell && cell->rect() ? cell->rect()->rect : pt::Rect{});
            const pt::Text* letter = cell ? cell->GetInChildren<pt::Text>() : nullptr;
            j.Key("l").String(letter ? letter->text() : b.Letter(c));
            j.Key("s").Int((b.InTrace(c) ? 1 : 0) + (b.Revealed(c) ? 2 : 0)).EndObject();
        }
    j.EndArray().EndObject();
}

// {"f": focused button, "c": [row, col] of the cursor, "i": items}; an item is a button
// {"t":"b","id","r","l"} ("k": a switch's state, 1 on, 0 off), a text {"t":"t","id","r","l"}
// ("h": a heading's level) or the board {"t":"g","r","p": the prompt line's box,"w": a
// trace is shown,"cells":[{"r","l","s": 1 traced + 2 revealed}]}. An item on a dialog has
// "d": the dialog's path.
std::string MirrorState(pt::Engine& e) {
    pt::GameScene* gs = pt::GameScene::Inst;
    const pt::GameObject* board = nullptr;
    if (gs && gs->board() && gs->frPlayAsBoard && e.Reachable(gs->CellObject({0, 0}))) board = gs->frPlayAsBoard;
    std::vector<pt::GameObject*> items;
    for (const auto& r : e.roots()) MirrorItems(e, *r, board, items);
    std::string out;
    pt::JsonWriter j(out);
    j.BeginObject().Key("f");
    WritePath(j, e.focused());
    j.Key("c");
    if (gs && gs->cursor())
        j.BeginArray().Int(gs->cursor()->row).Int(gs->cursor()->col).EndArray();
    else
        j.Null();
    j.Key("i").BeginArray();
    for (pt::GameObject* o : pt::ReadingOrder(std::move(items))) {
        if (o == board) {
            WriteBoard(j, *gs, *o);
            continue;
        }
        const pt::Button* button = o->Get<pt::Button>();
        if (const pt::TextField* f = o->Get<pt::TextField>()) {
            // A text box is a real one in the page: the player types there.
            j.BeginObject().Key("t").String("f").Key("id").String(PathOf(o));
            WriteBox(j, "r", o->rect()->rect);
            j.Key("l").String(f->label).Key("v").String(f->value()).Key("m").Int(f->multiline ? 1 : 0);
            j.Key("n").Int(static_cast<long long>(f->maxBytes));
            j.Key("z").Int(f->shown ? std::lround(f->shown->fontSize * e.canvasScale()) : 16).EndObject();
            continue;
        }
        if (o->Get<pt::ModuleImage>()) {
            j.BeginObject().Key("t").String("t").Key("id").String(PathOf(o));
            WriteBox(j, "r", o->rect()->rect);
            j.Key("l").String("QR code of the pack's link").EndObject();
            continue;
        }
        j.BeginObject().Key("t").String(button ? "b" : "t").Key("id").String(PathOf(o));
        WriteBox(j, "r", o->rect()->rect);
        std::string label;
        if (button)
            label = button->label;
        else if (o->a11y == pt::A11y::Word)
            AppendWord(*o, label);
        else
            label = o->Get<pt::Text>()->text();
        if (label.empty()) AppendTexts(*o, label);
        j.Key("l").String(label);
        if (button && button->checked) j.Key("k").Int(*button->checked ? 1 : 0);
        if (const int h = HeadingLevel(*o)) j.Key("h").Int(h);
        if (const pt::GameObject* d = DialogOf(e, o)) j.Key("d").String(PathOf(d));
        j.EndObject();
    }
    j.EndArray().EndObject();
    return out;
}

// After a drawn frame: the page's mirror hears of it when something in it changed.
void UpdateMirror(pt::Engine& e) {
    static std::string last;
    std::string now = MirrorState(e);
    if (now == last) return;
    last = std::move(now);
    ptjs_mirror(last.data(), last.size());
}

// The mirrored button at `path`, while a tap would reach it.
pt::GameObject* FindMirrored(pt::Engine& e, const char* path) {
    std::string_view rest = path ? path : "";
    const pt::GameObject* parent = nullptr;
    pt::GameObject* at = nullptr;
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view seg = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        at = nullptr;
        for (const auto& ch : parent ? parent->children : e.roots())
            if (Segment(ch.get()) == seg) at = ch.get();
        if (!at) return nullptr;
        parent = at;
    }
    return at && !at->destroyed && Mirrored(e, *at) ? at : nullptr;
}

// ---- what the layout shows, for the page's size tests ----
// Every control a tap reaches (buttons and cells), every text that can be read with its
// lines' ink (not its box, which may be wider than what it draws), every icon, and the
// banner strip while it is up: {"id": path, "k": "b"|"c"|"t"|"i"|"banner", "r": [x, y, w, h]}.
void CollectLayout(pt::Engine& e, pt::GameObject& o, bool shown, pt::JsonWriter& j) {
    if (o.destroyed || !o.activeSelf()) return;
    const pt::RectTransform* rt = o.rect();
    auto item = [&](const char* kind, const pt::Rect& r) {
        j.BeginObject().Key("id").String(PathOf(&o)).Key("k").String(kind);
        WriteBox(j, "r", r);
        j.EndObject();
    };
    // The banner strip, unless a full-screen ad covers it.
    if (rt && o.name == "TestBanner" && !o.parent) {
        if (!Readable(e, o)) return;
        item("banner", rt->rect);
    }
    if (rt && o.Get<pt::Button>()) {
        shown = e.Reachable(&o);
        if (shown) item(o.Get<pt::BtnSetup>() ? "c" : "b", rt->rect);
    } else if (const pt::Text* t = o.Get<pt::Text>(); rt && t && !t->text().empty() && shown) {
        // A text under a panel hides what it holds too (the coins' icon).
        shown = Readable(e, o);
        pt::Engine::TextLayout tl;
        std::vector<pt::Engine::PlacedLine> lines;
        if (shown) e.PlaceText(*t, rt->rect, tl, lines);
        // Capitals and descenders lie within about 0.45 of the size either side of a line's middle.
        for (const auto& l : lines)
            if (!l.text->empty())
                item("t", {l.centre.x - l.width * 0.5f, l.centre.y - tl.size * 0.45f, l.width, tl.size * 0.9f});
    }
    // An icon shows where a tap at its middle lands on it or on what holds it.
    if (const pt::Drawing* d = o.Get<pt::Drawing>(); rt && d && shown && Readable(e, o))
        item("i", pt::Drawing::Square(rt->rect));
    for (const auto& ch : o.children) CollectLayout(e, *ch, shown, j);
}

}  // namespace

extern "C" {

// kind: 0 down, 1 move, 2 up; screen pixels, origin bottom-left.
EMSCRIPTEN_KEEPALIVE void pt_pointer(int kind, float x, float y) {
    if (!game) return;
    pt::Engine& e = *game->engine;
    if (kind == 0)
        e.PointerDown(x, y);
    else if (kind == 1)
        e.PointerMove(x, y);
    else
        e.PointerUp(x, y);
    Schedule();
}

// A key: code 0 is a letter (`letter` 'a'-'z'), else 1 + the engine's key number.
EMSCRIPTEN_KEEPALIVE void pt_key(int code, int letter) {
    if (!game || code < 0 || code > static_cast<int>(pt::Key::Right) + 1) return;
    pt::KeyEvent k;
    if (code == 0) {
        if (letter < 'a' || letter > 'z') return;
        k = {pt::Key::Letter, static_cast<char>(letter)};
    } else {
        k = {static_cast<pt::Key>(code - 1), 0};
    }
    game->engine->KeyPress(k);
    Schedule();
}

EMSCRIPTEN_KEEPALIVE void pt_resize(int width, int height, float dpi) {
    if (!game || width <= 0 || height <= 0) return;
    game->engine->SetScreenNow({width, height, dpi});
    Schedule();
}

// The page lost its pixels (a context reset, a restore from the back-forward cache).
EMSCRIPTEN_KEEPALIVE void pt_redraw() {
    if (!game) return;
    game->engine->MarkDirty();
    Schedule();
}

// One frame: posts, due tasks, the end of frame, and a drawing if anything changed.
EMSCRIPTEN_KEEPALIVE void pt_frame() {
    if (!game) return;
    pt::Engine& e = *game->engine;
    e.Tick(game->platform.Now());
    if (e.needsRedraw()) {
        e.Render();
        game->mirrorDue = true;
    }
    // While a finger traces, the mirror waits (nobody reads it mid-slide) and catches up
    // when it lifts.
    if (game->mirrorDue && !e.pointerPressed()) {
        game->mirrorDue = false;
        UpdateMirror(e);
    }
    // Lines go to the console as they are written; nothing reads them back here.
    e.log().TakeNew();
    Schedule();
}

// The page is going away or out of sight: a save that failed is tried once more, as the
// window does at exit.
EMSCRIPTEN_KEEPALIVE void pt_leaving() {
    if (game) game->engine->store().Flush();
}

// The page's mirror: a mirrored button activated (clicked, or Enter or Space on it) does
// what a tap on it does.
EMSCRIPTEN_KEEPALIVE void pt_press_button(const char* path) {
    if (!game) return;
    if (pt::GameObject* o = FindMirrored(*game->engine, path)) o->Get<pt::Button>()->Invoke();
    Schedule();
}

// A mirrored button took the page's focus (null or "" for one with no twin): the drawn
// ring follows.
EMSCRIPTEN_KEEPALIVE void pt_focus_button(const char* path) {
    if (!game) return;
    game->engine->SetFocus(path && *path ? FindMirrored(*game->engine, path) : nullptr);
    Schedule();
}

// The mirror's board: 0 a cell took the focus (the cursor goes there), 1 a cell was
// activated (it joins the trace), 2 "Check the word" (as Enter), 3 "Clear the trace".
EMSCRIPTEN_KEEPALIVE void pt_board(int action, int row, int col) {
    pt::GameScene* gs = pt::GameScene::Inst;
    if (!game || !gs) return;
    // The board's own focus is the cursor: the buttons' ring goes, as after a tap.
    game->engine->SetFocus(nullptr);
    if (action == 0) {
        gs->FocusCell({row, col});
    } else if (action == 1) {
        gs->ActivateCell({row, col});
    } else if (action == 2 || action == 3) {
        gs->OnKey({action == 2 ? pt::Key::Enter : pt::Key::Escape, 0});
    }
    Schedule();
}

// The page's text box changed: its twin takes the whole value.
EMSCRIPTEN_KEEPALIVE void pt_field_value(const char* path, const char* utf8, int len) {
    if (!game || !utf8 || len < 0) return;
    if (pt::GameObject* o = FindMirrored(*game->engine, path))
        if (pt::TextField* f = o->Get<pt::TextField>()) f->SetValue(std::string(utf8, static_cast<size_t>(len)));
    Schedule();
}

// A pack link followed while the page is open (the fragment changed): its card on home.
EMSCRIPTEN_KEEPALIVE void pt_open_pack(const char* utf8, int len) {
    if (!game || !utf8 || len < 0) return;
    pt::PackPlay::SetOffer(pt::PackPlay::OfferOf(std::string(utf8, static_cast<size_t>(len))));
    game->engine->LoadScene("HomeScene");
    Schedule();
}

// The page's QR code of a text: `size` modules a side, one byte each (0 light), or size 0.
EMSCRIPTEN_KEEPALIVE void pt_qr(int id, int size, const unsigned char* modules) {
    if (!game) return;
    pt::Platform::QrAnswer done = game->platform.TakeQrAnswer(id);
    if (!done) return;
    std::optional<pt::Platform::QrModules> code;
    if (size > 0 && size <= 177 && modules) {
        code = pt::Platform::QrModules{size, std::vector<unsigned char>(modules, modules + size * size)};
    }
    done(std::move(code));
    Schedule();
}

// The page's answer to a clipboard read (len < 0: no text); the reader runs as a post.
EMSCRIPTEN_KEEPALIVE void pt_clipboard_text(int id, const char* utf8, int len) {
    if (!game) return;
    pt::Platform::ClipboardAnswer done = game->platform.TakeClipboardAnswer(id);
    if (!done) return;
    // The reader and the text wait for the post on the heap: a posted lambda that holds
    // one pointer is much less code than one that holds (and copies) both.
    struct Answer {
        pt::Platform::ClipboardAnswer done;
        std::optional<std::string> text;
    };
    auto* answer = new Answer{std::move(done), std::nullopt};
    if (len >= 0) answer->text = std::string(utf8 ? utf8 : "", utf8 ? static_cast<size_t>(len) : 0);
    game->engine->Post([answer] {
        answer->done(std::move(answer->text));
        delete answer;
    });
    Schedule();
}

// A type's meanings file, fetched (ptjs_fetch_meanings): the text the panel looks in. A
// file past the level files' size limit is refused.
EMSCRIPTEN_KEEPALIVE void pt_meanings(int type, const char* utf8, int len) {
    if (!game || !utf8 || len < 0 || type < 0 || static_cast<size_t>(type) >= game->catalog.meanings.size()) return;
    pt::TextAsset& m = game->catalog.meanings[static_cast<size_t>(type)];
    if (len > pt::kMaxLevelFileBytes) {
        game->engine->log().Warning(m.name + " is too large; the levels play without meanings");
        return;
    }
    m.text.assign(utf8, static_cast<size_t>(len));
}

// JSON for tests and curious players: scene, frames drawn, pending tasks, what is shown.
EMSCRIPTEN_KEEPALIVE const char* pt_debug_state() {
    static std::string out;
    if (!game) return "{}";
    pt::Engine& e = *game->engine;
    std::string cells, buttons, texts;
    pt::JsonWriter cj(cells), bj(buttons), tj(texts);
    for (const auto& r : e.roots()) Collect(*r, "", cj, bj, tj);
    out.clear();
    pt::JsonWriter j(out);
    j.BeginObject().Key("scene").String(e.currentScene());
    j.Key("ad").String(pt::ads::Network().AdShowing()).Key("banner").Bool(pt::ads::Network().BannerOnScreen());
    j.Key("frames").Int(static_cast<long long>(e.framesDrawn()));
    j.Key("tasks").Int(static_cast<long long>(e.pendingTasks()));
    j.Key("motions").Int(static_cast<long long>(pt::Tween::RunningNow().size())).Key("focus");
    WritePath(j, e.focused());
    j.Key("screen").BeginArray().Int(e.screen().width).Int(e.screen().height).EndArray();
    j.Key("cells").BeginArray().Raw(cells).EndArray();
    j.Key("buttons").BeginArray().Raw(buttons).EndArray();
    j.Key("texts").BeginArray().Raw(texts).EndArray();
    j.Key("layout").BeginArray();
    e.EnsureLayout();
    for (const auto& r : e.roots()) CollectLayout(e, *r, true, j);
    j.EndArray();
    j.EndObject();
    return out.c_str();
}

}  // extern "C"

int main() {
    game = new Game();
    pt::AppSetup setup;
    setup.logSink = [](const pt::LogLine& l) { ptjs_log(static_cast<int>(l.level), l.text.data(), l.text.size()); };
    setup.screen = ReadScreen();
    // A player gets a fresh board order each visit.
    setup.seed = static_cast<std::uint64_t>(ptjs_seed());
    setup.otherCopyIn = "TAB";
    // The publisher's ads when a publisher id is configured and the page asks for no other;
    // else the test ads, as in the desktop window (engine objects drawn like the rest).
    const int adsMode = ptjs_ads_mode();
    setup.ads = adsMode == 0 ? "off" : "test";
    if (adsMode == 1) setup.adNetwork = [](pt::Engine& e) { return pt::web::MakeH5Network(e.log()); };
    setup.hooks.meaningsWanted = [](std::int32_t type) {
        const std::string& name = game->catalog.meanings[static_cast<size_t>(type)].name;
        ptjs_fetch_meanings(type, name.data(), name.size());
    };
    // A pack's link: the code in the fragment, which no server is sent.
    if (char* code = ptjs_pack_fragment()) {
        setup.packCode = code;
        std::free(code);
    }
    game->platform.SetShelfStore(std::make_unique<pt::LocalStorageBackend>(kShelfKey));
    game->app = new pt::App(game->platform, game->catalog, std::move(setup));
    game->engine = &game->app->engine();
    game->app->ShowFirstScreen();
    ptjs_install_page();
    // The first frame now rather than at the next animation frame: the page has nothing
    // to show until it is drawn.
    pt_frame();
    return 0;
}
