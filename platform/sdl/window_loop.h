// What the window's two runs share: opening the window, its loop over SDL's events and
// the screenshot.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "platform/options.h"
#include "platform/sdl/pointer_input.h"
#include "platform/sdl/sdl_platform.h"

namespace pt {

// The window the options ask for, with `store`; null, after printing why, when it
// cannot open.
std::unique_ptr<SdlPlatform> OpenWindow(const Options& opts, std::unique_ptr<StoreBackend> store);
// The frame the window shows, brought up to date (a screenshot sees what a player sees,
// partial redraws and all), written to `path`; false after printing why it could not be.
bool Screenshot(SdlPlatform& p, Engine& e, const std::string& path);

// SDL's events into the engine, and the sleep until the next event or due time.
class WindowLoop {
public:
    // `scripted`: input and the clock belong to a script; the player's events only keep
    // the window drawn.
    WindowLoop(Engine& e, SdlPlatform& p, bool scripted);

    // Returns false when the window was closed.
    bool Handle(const SDL_Event& ev);
    // Milliseconds until something falls due: a frame the engine needs, the sound
    // device's nap; -1 none.
    int WaitMillis();

    // Blocks for the next event or due time, then handles everything queued. Returns
    // false when the window was closed; `onEvent` sees each event first.
    template <class F>
    bool WaitAndHandle(F&& onEvent) {
        p_.ServiceAudio();
        const int ms = WaitMillis();
        SDL_Event ev;
        int got = ms < 0 ? SDL_WaitEvent(&ev) : SDL_WaitEventTimeout(&ev, ms);
        while (got) {
            if (!onEvent(ev) || !Handle(ev)) return false;
            got = SDL_PollEvent(&ev);
        }
        return true;
    }

    void RenderIfNeeded() {
        if (e_.needsRedraw()) e_.Render();
    }
    void set_dpiOverride(float d) { dpiOverride_ = d; }

private:
    Engine& e_;
    SdlPlatform& p_;
    bool scripted_;
    PointerInput pointer_;
    float dpiOverride_ = 0;
};

}  // namespace pt
