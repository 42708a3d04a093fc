// pairtrace: a word puzzle. Scripts run headless unless --window is given.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/options.h"
#include "platform/script/run_script.h"
#ifdef PAIRTRACE_HAVE_WINDOW
#include "platform/window.h"
#endif

// A bad command line prints its reason and the usage text on stderr and returns 2; help that was
// asked for goes to stdout and returns 0, so it can be piped.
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
#ifdef PAIRTRACE_HAVE_WINDOW
        std::printf("pairtrace %s (desktop window)\n", pt::kVersion);
#else
        std::printf("pairtrace %s (scripted driver only)\n", pt::kVersion);
#endif
        return 0;
    }
    // --screenshot sets window too, so a script with either flag goes on to the window branch
    // below, as does a start with no script at all.
    if (opts->script && !opts->window) return pt::RunScriptHeadless(*opts);
#ifdef PAIRTRACE_HAVE_WINDOW
    return pt::RunWindowed(*opts);
#else
    std::fprintf(stderr, "pairtrace: this build has no window front-end; run a script with --script FILE\n");
    return 2;
#endif
}
