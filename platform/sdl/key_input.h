// The desktop window's keys: SDL's key events as the engine's key presses.
#pragma once

#include <SDL.h>

#include "engine/keys.h"

namespace pt {

// The keys the game plays with; false for any other (and for shortcuts with Ctrl, Alt or
// the system key).
bool KeyFromSdl(const SDL_Keysym& sym, KeyEvent& k);

}  // namespace pt
