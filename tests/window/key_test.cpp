// A level played by key events through the window's own key code, with the focus ring and
// the board's cursor checked in the window's pixels. SDL's offscreen video driver stands in
// for a display.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "offscreen.h"
#include "platform/script/session.h"
#include "platform/sdl/key_input.h"
#include "platform/sdl/sdl_platform.h"
#include "screens/GameScene.h"
#include "screens/GameFace.h"

namespace {

int failures = 0;
void Expect(bool ok, const std::string& what) {
    if (!ok) {
        std::fprintf(stderr, "FAIL %s\n", what.c_str());
        ++failures;
    }
}

nlohmann::json Dump(pt::ScriptSession& s) {
    std::string out;
    s.RunLine("dump", 1, out);
    return nlohmann::json::parse(out);
}

// A key as SDL reports it, through the window's mapping to the engine.
void Press(pt::Engine& e, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Keysym k{};
    k.sym = sym;
    k.mod = mod;
    pt::KeyEvent ev;
    if (pt::KeyFromSdl(k, ev)) e.KeyPress(ev);
    e.EndFrame();
}

// The window's screenshots are stored-block PNGs (platform/sdl/png_write.cpp): the pixels
// are the zlib stream's raw blocks, each row after a filter byte of 0.
struct Image {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;
    bool Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        const std::string f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto u32 = [&](size_t p) {
            return static_cast<std::uint32_t>(
                static_cast<unsigned char>(f[p]) << 24 | static_cast<unsigned char>(f[p + 1]) << 16 |
                static_cast<unsigned char>(f[p + 2]) << 8 | static_cast<unsigned char>(f[p + 3]));
        };
        if (f.size() < 33) return false;
        w = static_cast<int>(u32(16));
        h = static_cast<int>(u32(20));
        std::string z;
        for (size_t p = 8; p + 8 <= f.size();) {
            const std::uint32_t len = u32(p);
            if (f.compare(p + 4, 4, "IDAT") == 0) z += f.substr(p + 8, len);
            p += 12 + len;
        }
        std::string raw;
        for (size_t p = 2; p + 5 <= z.size();) {
            const bool last = z[p] & 1;
            const size_t len = static_cast<unsigned char>(z[p + 1]) | static_cast<unsigned char>(z[p + 2]) << 8;
            raw += z.substr(p + 5, len);
            p += 5 + len;
            if (last) break;
        }
        const size_t row = static_cast<size_t>(w) * 3 + 1;
        if (raw.size() < row * static_cast<size_t>(h)) return false;
        for (int y = 0; y < h; ++y)
            rgb.insert(rgb.end(), raw.begin() + static_cast<long>(y * row + 1),
                       raw.begin() + static_cast<long>((y + 1) * row));
        return true;
    }
    // A pixel at engine coordinates (origin bottom-left).
    pt::Color At(float x, float y) const {
        const int px = static_cast<int>(x), py = h - 1 - static_cast<int>(y);
        const size_t i = (static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2], 255};
    }
};

bool Near(pt::Color a, pt::Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 30; }
std::string Show(pt::Color c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

}  // namespace

int main() {
    auto platform = pt::test::OpenOffscreen();
    if (!platform) return 77;
    pt::SdlPlatform* sdl = platform.get();
    pt::Options o;
    o.seed = 5;
    o.levels = PT_FIXTURES "/levels_main";
    auto opened = pt::test::OpenPuzzle(o, std::move(platform));
    if (!opened) return 1;
    pt::ScriptSession& session = *opened;
    pt::Engine& e = session.engine();
    pt::GameScene* gs = pt::GameScene::Inst;
    std::string out;
    // "cold": C(4,1) O(4,2) L(3,2) D(4,3) under seed 5.
    Press(e, SDLK_DOWN);  // shows the cursor
    Press(e, SDLK_c);
    Press(e, SDLK_o);
    Press(e, SDLK_TAB);
    auto d = Dump(session);
    Expect(d["trace"] == nlohmann::json::parse("[[4,1],[4,2]]"), "c and o traced: " + d["trace"].dump());
    Expect(d["cursor"] == nlohmann::json::parse("[4,2]"), "the cursor followed: " + d["cursor"].dump());
    Expect(d["focus"] == "GameFace.btnSettings", "Tab reached MENU: " + d["focus"].dump());
    // Ctrl+L is a shortcut, not a letter.
    Press(e, SDLK_l, KMOD_LCTRL);
    Expect(Dump(session)["trace"].size() == 2, "a shortcut is no letter");

    // The ring and the cursor in the window's pixels.
    e.Render();
    const std::string png = "key_test.png";
    Expect(sdl->CaptureFrame(png), "a screenshot was taken");
    Image img;
    if (img.Read(png)) {
        const float s = e.canvasScale();
        const pt::Rect menu = pt::GameFace::Inst->btnSettings->gameObject->rect()->rect;
        // The ring's bar sits 6 to 12 reference pixels outside the button.
        const pt::Color ring = img.At(menu.x + menu.w * 0.5f, menu.y - 9 * s);
        Expect(Near(ring, e.focusRingColor), "the focus ring under MENU: " + Show(ring));
        const pt::Color plain = img.At(menu.x + menu.w * 0.5f, menu.y - 20 * s);
        Expect(!Near(plain, e.focusRingColor), "only the ring: " + Show(plain));
        const pt::Rect cell = gs->CellObject({4, 2})->rect()->rect;
        // The cursor's bar: 1 to 6 reference pixels right of the cell.
        const pt::Color cursor = img.At(cell.x + cell.w + 4 * s, cell.y + cell.h * 0.5f);
        Expect(Near(cursor, {255, 255, 255, 255}), "the cursor beside its cell: " + Show(cursor));
        const pt::Rect other = gs->CellObject({1, 1})->rect()->rect;
        const pt::Color gap = img.At(other.x + other.w + 4 * s, other.y + other.h * 0.5f);
        Expect(!Near(gap, {255, 255, 255, 255}), "no cursor by another cell: " + Show(gap));
    } else {
        Expect(false, "the screenshot reads back");
    }

    // The rest of the word; a letter leaves MENU, so Enter lets go of the trace.
    Press(e, SDLK_l);
    Press(e, SDLK_d);
    Press(e, SDLK_RETURN);
    session.RunLine("wait 2.5", 3, out);
    d = Dump(session);
    Expect(d["store"]["CURRENT_LEVEL_0"] == 2, "the level was solved by keys: " + d["store"].dump());
    Expect(d["shown"] == nlohmann::json::parse(R"(["GameFace.canvasSuccess"])"), "the panel shows");
    // Opened by a key, the panel has the focus on NEXT; Tab, Shift+Tab and Space: NEXT.
    Expect(d["focus"] == "Success.btnNext", "the panel took the focus: " + d["focus"].dump());
    Press(e, SDLK_TAB);
    Press(e, SDLK_TAB, KMOD_LSHIFT);
    Expect(Dump(session)["focus"] == "Success.btnNext", "Shift+Tab went back to NEXT");
    Press(e, SDLK_SPACE);
    session.RunLine("wait 0", 4, out);
    d = Dump(session);
    Expect(d["texts"]["GameFace.txtGType"] == "ANTONYMS-LEVEL 3/344", "NEXT pressed: " + d["texts"].dump());
    if (failures == 0) std::printf("keys: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
