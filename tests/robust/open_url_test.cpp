// The store link leaves the game as one argument to the desktop's opener, never through a
// shell. A fake xdg-open first on PATH records the arguments it was given.
//
//   open_url_test           (needs SDL's offscreen video driver; no display)
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/StoreLink.h"
#include "platform/script/session.h"
#include "platform/sdl/sdl_platform.h"

namespace fs = std::filesystem;

namespace {

int failures = 0;
void Fail(const std::string& why) {
    std::fprintf(stderr, "FAIL %s\n", why.c_str());
    ++failures;
}

// The opener runs detached, so its record appears a moment later.
std::vector<std::string> WaitForRecord(const std::string& path) {
    for (int i = 0; i < 200 && !fs::exists(path + ".done"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    std::vector<std::string> args;
    std::ifstream in(path, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // One argument per NUL-terminated record.
    for (size_t pos = 0, end; (end = all.find('\0', pos)) != std::string::npos; pos = end + 1)
        args.push_back(all.substr(pos, end - pos));
    return args;
}

}  // namespace

int main() {
    char t[] = "/tmp/pairtrace-opener-XXXXXX";
    if (!mkdtemp(t)) return 2;
    const std::string dir = t, bin = dir + "/bin", record = dir + "/argv";
    fs::create_directories(bin);
    {
        std::ofstream f(bin + "/xdg-open");
        f << "#!/bin/sh\n"
          << "for a in \"$@\"; do printf '%s\\0' \"$a\" >>'" << record << "'; done\n"
          << "touch '" << record << ".done'\n";
    }
    ::chmod((bin + "/xdg-open").c_str(), 0755);
    const std::string path = bin + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    ::setenv("PATH", path.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::string error;
    bool noDisplay = false;
    auto platform =
        pt::SdlPlatform::Open(pt::WindowConfig{}, std::make_unique<pt::MemoryStoreBackend>(), error, noDisplay);
    if (!platform) {
        std::printf("SKIPPED: the window front-end cannot open here: %s\n", error.c_str());
        fs::remove_all(dir);
        return 77;
    }
    pt::SdlPlatform* sdl = platform.get();

    // 1. The game's own link, through the settings panel's rate button and StoreLink::Rate.
    pt::ScriptSession session(pt::Options{}, std::move(platform));
    std::string out;
    for (const char* line :
         {"load GameScene", "click Requests.btnClose", "click GameFace.btnSettings", "click Settings.btnRate"})
        if (!session.RunLine(line, 1, out)) Fail(std::string("refused: ") + line + " " + out);
    auto args = WaitForRecord(record);
    if (args != std::vector<std::string>{pt::StoreLink::androidURL})
        Fail("the rate button gave the opener " + std::to_string(args.size()) + " arguments, not the store link");

    // 2. An address full of what a shell would act on reaches the opener unchanged, as one
    //    argument, and nothing runs.
    fs::remove(record);
    fs::remove(record + ".done");
    const std::string pwned = dir + "/pwned";
    const std::string hostile = "https://example.com/a b?x=1;touch " + pwned + "&y=$(touch " + pwned + ")`touch " +
                                pwned + "`|touch " + pwned + " 'q\" \\ *\n>" + pwned;
    sdl->OpenURL(hostile);
    args = WaitForRecord(record);
    if (args.size() != 1)
        Fail("the opener got " + std::to_string(args.size()) + " arguments for one address");
    else if (args[0] != hostile)
        Fail("the opener got the address changed: " + args[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (fs::exists(pwned)) Fail("a shell ran part of the address");

    fs::remove_all(dir);
    std::printf("%s: the store link and a hostile address each reached xdg-open as one argument, no shell ran\n",
                failures ? "FAILED" : "ok");
    return failures ? 1 : 0;
}
