// The desktop window's two runs: a player's (the app's start-up and the window's loop,
// window.cpp) and a script's (the driver's session in a real window, window_script.cpp).
// Only the second knows the driver.
#pragma once

#include "platform/options.h"

namespace pt {

// A player plays until the window is closed; returns the exit status.
int PlayInWindow(const Options& opts);
// Runs opts.script in the window: the headless driver's exit status, 1 when the window
// is closed before the script ends, 2 when the script cannot be read.
int RunScriptInWindow(const Options& opts);

}  // namespace pt
