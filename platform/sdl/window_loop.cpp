// The window's events and sleeps, opening it, and the screenshot.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/sdl/key_input.h"
#include "platform/sdl/window_loop.h"

namespace pt {

std::unique_ptr<SdlPlatform> OpenWindow(const Options& opts, std::unique_ptr<StoreBackend> store) {
    WindowConfig cfg;
    if (opts.width && opts.height) {
        cfg.width = *opts.width;
        cfg.height = *opts.height;
        cfg.fitToDisplay = false;  // asked for by number: kept exactly
    }
    std::string error;
    bool noDisplay = false;
    auto platform = SdlPlatform::Open(cfg, std::move(store), error, noDisplay);
    if (platform) return platform;
    if (noDisplay)
        std::fprintf(stderr,
                     "pairtrace: cannot open a window: %s; set DISPLAY or use --script FILE for the headless "
                     "driver\n",
                     error.c_str());
    else
        std::fprintf(stderr, "pairtrace: %s\n", error.c_str());
    return nullptr;
}

bool Screenshot(SdlPlatform& p, Engine& e, const std::string& path) {
    if (p.frames == 0) e.MarkDirty();
    if (e.needsRedraw()) e.Render();
    if (!p.CaptureFrame(path)) {
        // No kept frame (a renderer without target textures): draw one for the file.
        p.CaptureNextPresent(path);
        e.MarkDirty();
        e.Render();
    }
    if (p.captureFailed()) {
        std::fprintf(stderr, "pairtrace: %s\n", p.captureError().c_str());
        return false;
    }
    return true;
}

WindowLoop::WindowLoop(Engine& e, SdlPlatform& p, bool scripted) : e_(e), p_(p), scripted_(scripted), pointer_(e, p) {
    pointer_.ignoreInput = scripted;
}

bool WindowLoop::Handle(const SDL_Event& ev) {
    if (pointer_.Handle(ev)) return true;
    switch (ev.type) {
        case SDL_QUIT: return false;
        case SDL_KEYDOWN:
            if (scripted_) break;
            // A text box takes its letters and blanks as text (SDL_TEXTINPUT, any script
            // the keyboard types); Ctrl+V pastes into it.
            if (e_.focusedField() && (ev.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) && ev.key.keysym.sym == SDLK_v) {
                p_.GetClipboardText([this](std::optional<std::string> text) {
                    if (text) e_.TextInput(*text);
                });
                break;
            }
            if (KeyEvent k; KeyFromSdl(ev.key.keysym, k)) {
                if (e_.focusedField() && (k.key == Key::Letter || k.key == Key::Space)) break;
                e_.KeyPress(k);
            }
            break;
        case SDL_TEXTINPUT:
            if (!scripted_) e_.TextInput(ev.text.text);
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED ||
                ev.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
                // A script sets its own screen; a player's window sets the layout.
                if (p_.UpdateSize() && !scripted_) {
                    e_.SetScreenNow({p_.pixelWidth(), p_.pixelHeight(), dpiOverride_ > 0 ? dpiOverride_ : p_.dpi()});
                }
                e_.MarkDirty();
            } else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) {
                e_.MarkDirty();
            }
            break;
        default: break;
    }
    return true;
}

int WindowLoop::WaitMillis() {
    double until = -1;
    auto sooner = [&until](double t) {
        if (t >= 0 && (until < 0 || t < until)) until = t;
    };
    const double now = p_.RealNow();
    // With a script only its lines move the engine: its frames are not the window's to run.
    if (!scripted_) {
        const Engine::Wake wake = e_.NextWake();
        if (wake.now) return 0;
        if (wake.at >= 0) sooner(now + (wake.at - p_.Now()));
    }
    sooner(p_.AudioIdleAt());
    if (until < 0) return -1;
    // Rounded up, so a wake-up never comes a hair early and spins.
    const double ms = std::ceil((until - now) * 1000.0);
    return ms <= 0 ? 0 : static_cast<int>(std::min(ms, 86400000.0));
}

}  // namespace pt
