// Runs a script file (or standard input) through the driver, headless.
#pragma once

#include "platform/options.h"

namespace pt {

// Returns the process exit status: 0 every line ran, 1 a line was refused.
int RunScriptHeadless(const Options& opts);

}  // namespace pt
