// Mouse and touch drive the one pointer the engine knows: a finger's press, slide and lift
// are the mouse's down, drag and up.
#pragma once

#include <SDL.h>

#include "engine/engine.h"
#include "platform/sdl/sdl_platform.h"

namespace pt {

class PointerInput {
public:
    PointerInput(Engine& e, const SdlPlatform& p) : e_(e), p_(p) {}
    // Feeds one SDL event; true when it was a pointer event.
    bool Handle(const SDL_Event& ev);
    // While a script runs it owns the pointer: a stray mouse would change its outcome.
    bool ignoreInput = false;

private:
    Engine& e_;
    const SdlPlatform& p_;
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
};

}  // namespace pt
