// The pack screen in the window, through the window's own event code: a text box takes
// typed text once (the key press that comes with a letter types nothing more), Ctrl+V
// pastes into it, Backspace takes the last character, and MAKE draws the link's QR code
// from the QR library, dark modules on light in the window's pixels.
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "offscreen.h"
#include "platform/sdl/window_loop.h"

namespace {

int failures = 0;
void Expect(bool ok, const std::string& what) {
    if (!ok) {
        std::fprintf(stderr, "FAIL %s\n", what.c_str());
        ++failures;
    }
}

nlohmann::json Run(pt::ScriptSession& s, const std::string& line) {
    std::string out;
    if (!s.RunLine(line, 1, out)) Expect(false, line + ": " + out);
    return out.empty() ? nlohmann::json() : nlohmann::json::parse(out);
}

void Key(pt::WindowLoop& loop, pt::Engine& e, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = sym;
    ev.key.keysym.mod = mod;
    loop.Handle(ev);
    e.EndFrame();
}

void Text(pt::WindowLoop& loop, pt::Engine& e, const char* utf8) {
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    std::strncpy(ev.text.text, utf8, sizeof ev.text.text - 1);
    loop.Handle(ev);
    e.EndFrame();
}

}  // namespace

int main() {
    auto platform = pt::test::OpenOffscreen();
    if (!platform) return 77;
    pt::SdlPlatform* sdl = platform.get();
    pt::ScriptSession session(pt::Options{}, std::move(platform));
    pt::Engine& e = session.engine();
    pt::WindowLoop loop(e, *sdl, false);
    Run(session, "screen " + std::to_string(sdl->pixelWidth()) + " " + std::to_string(sdl->pixelHeight()) + " 160");
    Run(session, "set LESSON_DONE 1");
    Run(session, "load PackScene");
    Run(session, "click PackMaker.fldTitle");
    // A letter comes as a key press and as text: it is typed once.
    Key(loop, e, SDLK_w);
    Text(loop, e, "W");
    Text(loop, e, "eek 3 \xc3\xa9t\xc3\xa9");
    Run(session, "click PackMaker.fldLines");
    Key(loop, e, SDLK_h);
    Text(loop, e, "hot-cold");
    SDL_SetClipboardText("\nup-down\nwet-dry");
    Key(loop, e, SDLK_v, KMOD_LCTRL);
    Key(loop, e, SDLK_BACKSPACE);
    Key(loop, e, SDLK_RETURN);
    nlohmann::json d = Run(session, "dump");
    Expect(d["fields"]["PackMaker.fldTitle"] == "Week 3 \xc3\xa9t\xc3\xa9", "the title: " + d["fields"].dump());
    Expect(d["fields"]["PackMaker.fldLines"] == "hot-cold\nup-down\nwet-dr\n", "the lines: " + d["fields"].dump());
    Key(loop, e, SDLK_BACKSPACE);
    Text(loop, e, "y");
    d = Run(session, "dump");
    Expect(d["texts"]["PackMaker.txtCheck"] == "\u2713 3 pairs, ready", "the check: " + d["texts"].dump());
    Run(session, "click PackMaker.btnMake");
    d = Run(session, "dump");
    Expect(d["shown"] == nlohmann::json::parse("[\"PackMaker.canvasLink\"]"), "the pack's card: " + d["shown"].dump());
#ifdef PT_HAVE_QRCODEGEN
    // A code of about 90 characters: a QR code of version 5 or so, 37 modules a side.
    Expect(d.contains("qr") && d["qr"].get<int>() >= 21 && d["qr"].get<int>() <= 57, "the QR code: " + d.dump());
    Expect(d["texts"]["PackMaker.txtQr"].get<std::string>().empty(), "the QR note: " + d["texts"].dump());
#endif
    return failures ? 1 : 0;
}
