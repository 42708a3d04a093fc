// pairtrace: a word puzzle. Scripts run headless unless --window is given.
//
// This program never links SDL: a headless run would otherwise load some sixty shared
// libraries it never uses. When a window is wanted it execs pairtrace-window, which takes
// the same options.
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/options.h"
#include "platform/script/headless.h"

#ifndef PAIRTRACE_INSTALL_BINDIR
#define PAIRTRACE_INSTALL_BINDIR ""
#endif

namespace {

constexpr const char* kWindowProgram = "pairtrace-window";

// Next to this program first (a build tree, or an install moved as a whole), then where
// it was installed.
std::string FindWindowProgram() {
    std::vector<std::string> dirs;
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        const std::string path(self, static_cast<size_t>(n));
        const size_t slash = path.rfind('/');
        if (slash != std::string::npos) dirs.push_back(path.substr(0, slash));
    }
    if (*PAIRTRACE_INSTALL_BINDIR) dirs.emplace_back(PAIRTRACE_INSTALL_BINDIR);
    for (const auto& d : dirs) {
        const std::string candidate = d + "/" + kWindowProgram;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit (ulimit -f) a save fails with an error instead of killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    int exitCode = 0;
    auto opts = pt::ParseCommandLine(argc, argv, exitCode);
    if (!opts) return exitCode;
    if (opts->version) {
        // "desktop window" promises that a window can be opened: say it only if it can.
        if (!FindWindowProgram().empty())
            std::printf("pairtrace %s (desktop window)\n", pt::kVersion);
        else
            std::printf("pairtrace %s (scripted driver only)\n", pt::kVersion);
        return 0;
    }
    if (opts->script && !opts->window) return pt::RunScriptHeadless(*opts);

    const std::string window = FindWindowProgram();
    if (window.empty()) {
        std::fprintf(stderr,
                     "pairtrace: the desktop window (%s) is not installed next to this program; run a script "
                     "with --script FILE\n",
                     kWindowProgram);
        return 2;
    }
    std::vector<char*> wargv;
    wargv.push_back(const_cast<char*>(window.c_str()));
    for (int i = 1; i < argc; ++i) wargv.push_back(argv[i]);
    wargv.push_back(nullptr);
    std::fflush(nullptr);
    ::execv(window.c_str(), wargv.data());
    std::fprintf(stderr, "pairtrace: cannot start %s: %s\n", window.c_str(), std::strerror(errno));
    return 2;
}
