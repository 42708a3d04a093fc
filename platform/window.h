// The desktop window front-end's entry point, present when the build includes it.
#pragma once

#include "platform/options.h"

namespace pt {

// Opens the window and plays (or runs opts.script in it); returns the exit status.
int RunWindowed(const Options& opts);

}  // namespace pt
