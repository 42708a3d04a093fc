// Built when SDL2 or SDL2_ttf was missing: the program still runs scripts headless.
#include <cstdio>

#include "platform/window.h"

namespace pt {

int RunWindowed(const Options&) {
    std::fprintf(stderr,
                 "pairtrace: this build has no window (SDL2 and SDL2_ttf were not found when it was built); "
                 "run a script with --script FILE\n");
    return 2;
}

}  // namespace pt
