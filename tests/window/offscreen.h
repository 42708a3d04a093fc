// The window's platform on SDL's offscreen video driver: the window's own code, no display.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/sdl/sdl_platform.h"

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

}  // namespace pt::test
