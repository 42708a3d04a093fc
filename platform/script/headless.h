// The headless front-end: a script's lines, from a file or standard input, through the
// driver's session with no window; what `pairtrace --script FILE` runs.
#pragma once

#include "platform/options.h"

namespace pt {

// Returns the process exit status: 0 every line ran, 1 a line was refused, 2 the script
// could not be read.
int RunScriptHeadless(const Options& opts);

}  // namespace pt
