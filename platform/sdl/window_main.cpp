// pairtrace-window: the desktop window. `pairtrace` starts it with its own options when a
// window is wanted; it can also be run by itself.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/options.h"
#include "platform/window.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto opts = pt::ParseOptions(args, error);
    if (!opts) {
        std::fprintf(stderr, "pairtrace: %s\n%s", error.c_str(), pt::UsageText().c_str());
        return 2;
    }
    if (opts->help) {
        std::fputs(pt::UsageText().c_str(), stdout);
        return 0;
    }
    if (opts->version) {
        std::printf("pairtrace %s (desktop window)\n", pt::kVersion);
        return 0;
    }
    return pt::RunWindowed(*opts);
}
