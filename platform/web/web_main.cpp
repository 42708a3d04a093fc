// The game in a browser tab. The page's events become the same engine calls the desktop
// makes; the loop runs only when something is due: an input, a timed task or a post.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "ads/sdk.h"
#include "engine/engine.h"
#include "engine/notice.h"
#include "engine/tween.h"
#include "platform/levels.h"
#include "puzzle/BtnSetup.h"
#include "platform/web/canvas_js.h"
#include "platform/web/h5_ads.h"
#include "platform/web/web_platform.h"
#include "scenes/Scenes.h"

namespace {

constexpr const char* kStoreKey = "pairtrace.store";

struct Game {
    pt::GameCatalog catalog = pt::BuiltInCatalog();
    pt::WebPlatform platform{kStoreKey};
    std::unique_ptr<pt::Engine> engine;
};

Game* game = nullptr;

pt::Screen ReadScreen() {
    pt::Screen s;
    float dpi = 160;
    ptjs_screen(&s.width, &s.height, &dpi);
    s.dpi = dpi;
    return s;
}

// Asks for the next frame when one is needed now, else a wake-up at the next due task.
void Schedule() {
    pt::Engine& e = *game->engine;
    if (e.needsRedraw() || e.hasPosts() || e.hasPendingScene() || e.store().savePending()) {
        ptjs_request_frame();
        return;
    }
    const double due = e.NextDueTime();
    ptjs_wake_after(due < 0 ? -1 : std::max(0.0, (due - game->platform.Now()) * 1000.0));
}

void AppendJsonString(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

void AppendRect(std::string& out, const pt::Rect& r) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "\"x\":%.2f,\"y\":%.2f,\"w\":%.2f,\"h\":%.2f", r.x, r.y, r.w, r.h);
    out += buf;
}

// What is on screen by name, for the page's debug hook: board cells (row, column) with their
// letters, buttons by their path from the root with their labels, and the texts shown.
void Collect(const pt::GameObject& o, const std::string& parentPath, std::string& cells, std::string& buttons,
             std::string& texts) {
    if (!o.activeInHierarchy()) return;
    const std::string path = parentPath.empty() ? o.name : parentPath + "/" + o.name;
    const pt::RectTransform* rt = o.rect();
    const pt::Text* t = o.GetInChildren<pt::Text>();
    if (const pt::BtnSetup* cell = o.Get<pt::BtnSetup>(); rt && cell) {
        if (!cells.empty()) cells += ',';
        cells += "{\"row\":" + std::to_string(cell->cell.row) + ",\"col\":" + std::to_string(cell->cell.col) + ",";
        AppendRect(cells, rt->rect);
        cells += ",\"letter\":";
        AppendJsonString(cells, t ? t->text() : std::string());
        cells += '}';
    } else if (rt && o.Get<pt::Button>()) {
        if (!buttons.empty()) buttons += ',';
        buttons += "{\"path\":";
        AppendJsonString(buttons, path);
        buttons += ',';
        AppendRect(buttons, rt->rect);
        buttons += ",\"label\":";
        AppendJsonString(buttons, t ? t->text() : std::string());
        buttons += '}';
    }
    if (const pt::Text* own = o.Get<pt::Text>(); own && !own->text().empty()) {
        if (!texts.empty()) texts += ',';
        AppendJsonString(texts, own->text());
    }
    for (const auto& ch : o.children) Collect(*ch, path, cells, buttons, texts);
}

}  // namespace

extern "C" {

// kind: 0 down, 1 move, 2 up; screen pixels, origin bottom-left.
EMSCRIPTEN_KEEPALIVE void pt_pointer(int kind, float x, float y) {
    if (!game) return;
    pt::Engine& e = *game->engine;
    if (kind == 0) e.PointerDown(x, y);
    else if (kind == 1) e.PointerMove(x, y);
    else e.PointerUp(x, y);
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
    if (e.needsRedraw()) e.Render();
    // Lines go to the console as they are written; nothing reads them back here.
    e.log().TakeNew();
    Schedule();
}

// The page's answer to a clipboard read (len < 0: no text); the reader runs as a post.
EMSCRIPTEN_KEEPALIVE void pt_clipboard_text(int id, const char* utf8, int len) {
    if (!game) return;
    pt::Platform::ClipboardAnswer done = game->platform.TakeClipboardAnswer(id);
    if (!done) return;
    std::optional<std::string> text;
    if (len >= 0) text = std::string(utf8 ? utf8 : "", utf8 ? static_cast<size_t>(len) : 0);
    game->engine->Post([done = std::move(done), text = std::move(text)] { done(text); });
    Schedule();
}

// JSON for tests and curious players: scene, frames drawn, pending tasks, what is shown.
EMSCRIPTEN_KEEPALIVE const char* pt_debug_state() {
    static std::string out;
    out = "{\"scene\":";
    if (!game) return "{}";
    pt::Engine& e = *game->engine;
    AppendJsonString(out, e.currentScene());
    out += ",\"ad\":";
    AppendJsonString(out, pt::ads::Network().AdShowing());
    out += std::string(",\"banner\":") + (pt::ads::Network().BannerOnScreen() ? "true" : "false");
    out += ",\"frames\":" + std::to_string(e.framesDrawn());
    out += ",\"tasks\":" + std::to_string(e.pendingTasks());
    out += ",\"motions\":" + std::to_string(pt::Tween::RunningNow().size());
    out += ",\"screen\":[" + std::to_string(e.screen().width) + "," + std::to_string(e.screen().height) + "]";
    std::string cells, buttons, texts;
    for (const auto& r : e.roots()) Collect(*r, "", cells, buttons, texts);
    out += ",\"cells\":[" + cells + "],\"buttons\":[" + buttons + "],\"texts\":[" + texts + "]}";
    return out.c_str();
}

}  // extern "C"

int main() {
    game = new Game();
    pt::Engine& e = *(game->engine = std::make_unique<pt::Engine>(game->platform));
    e.log().sink = [](const pt::LogLine& l) {
        ptjs_log(static_cast<int>(l.level), l.text.data(), l.text.size());
    };
    e.SetScreenNow(ReadScreen());
    // A player gets a fresh board order each visit.
    e.random().Seed(static_cast<std::uint64_t>(ptjs_seed()));
    e.store().Load();
    // Another tab holds the store: this one says so on screen for as long as it plays.
    if (e.store().lockedOut()) pt::ShowPlayerNotice(e, pt::StoreLockedOutNotice("TAB"));
    // The publisher's ads when a publisher id is configured and the page asks for no other;
    // else the test ads, as in the desktop window (engine objects drawn like the rest).
    const int adsMode = ptjs_ads_mode();
    std::unique_ptr<pt::ads::AdNetwork> ads = adsMode == 1 ? pt::web::MakeH5Network(e.log()) : nullptr;
    pt::ads::SetNetwork(ads ? std::move(ads) : pt::ads::MakeNetwork(adsMode == 0 ? "off" : "test"));
    pt::RegisterGameScenes(e, game->catalog);
    e.LoadScene(pt::kTitleSceneName);
    ptjs_install_page();
    Schedule();
    return 0;
}
