// The window's platform on SDL's offscreen video driver: the window's own code, no display.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/script/session.h"
#include "platform/sdl/sdl_platform.h"
#include "screens/GameScene.h"

namespace pt::test {

// Null, after printing why, when it cannot open (the caller skips with status 77).
inline std::unique_ptr<SdlPlatform> OpenOffscreen() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    bool noDisplay = false;
    auto p = SdlPlatform::Open(WindowConfig{}, std::make_unique<MemoryStoreBackend>(), error, noDisplay);
    if (!p) std::printf("SKIPPED: the window front-end cannot open here: %s\n", error.c_str());
    return p;
}

// A session in `window` with the layout filling it, as when playing, on level 2 of the
// antonyms. Null, after printing why, when the puzzle did not come up.
inline std::unique_ptr<ScriptSession> OpenPuzzle(const Options& o, std::unique_ptr<SdlPlatform> window) {
    SdlPlatform* sdl = window.get();
    auto session = std::make_unique<ScriptSession>(o, std::move(window));
    std::string out;
    session->RunLine("screen " + std::to_string(sdl->pixelWidth()) + " " + std::to_string(sdl->pixelHeight()) + " 160",
                     1, out);
    session->RunLine("set CURRENT_LEVEL_0 1", 1, out);
    session->RunLine("load GameScene", 2, out);
    if (!GameScene::Inst || !GameScene::Inst->board()) {
        std::fprintf(stderr, "FAIL no puzzle\n");
        return nullptr;
    }
    return session;
}

}  // namespace pt::test
