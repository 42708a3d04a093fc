// pairtrace: a word puzzle. Without a window front-end built in, it runs scripts only.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/options.h"
#include "platform/script/run_script.h"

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
        std::printf("pairtrace %s\n", pt::kVersion);
        return 0;
    }
    if (opts->window) {
        std::fprintf(stderr, "pairtrace: this build has no window front-end; run a script with --script FILE\n");
        return 2;
    }
    if (!opts->script) {
        std::fprintf(stderr, "pairtrace: this build has no window front-end; run a script with --script FILE\n");
        return 2;
    }
    return pt::RunScriptHeadless(*opts);
}
