// pairtrace-window: the desktop window. `pairtrace` starts it with its own options when a
// window is wanted; it can also be run by itself.
#include <csignal>
#include <cstdio>

#include "platform/options.h"
#include "platform/sdl/window.h"

int main(int argc, char** argv) {
    // Past a file-size limit (ulimit -f) a save fails with an error instead of killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    int exitCode = 0;
    auto opts = pt::ParseCommandLine(argc, argv, exitCode);
    if (!opts) return exitCode;
    if (opts->version) {
        std::printf("pairtrace %s (desktop window)\n", pt::kVersion);
        return 0;
    }
    return opts->script ? pt::RunScriptInWindow(*opts) : pt::PlayInWindow(*opts);
}
