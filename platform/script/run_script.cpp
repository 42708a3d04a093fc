#include "platform/script/run_script.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "ads/sdk.h"
#include "engine/engine.h"
#include "platform/file_store.h"
#include "platform/levels.h"
#include "platform/script/driver.h"
#include "platform/script/script_platform.h"
#include "scenes/Scenes.h"

namespace pt {

namespace {
constexpr size_t kMaxLineBytes = 64 * 1024;
}

int RunScriptHeadless(const Options& opts) {
    std::unique_ptr<StoreBackend> backend;
    if (opts.store)
        backend = std::make_unique<FileStoreBackend>(*opts.store);
    else
        backend = std::make_unique<MemoryStoreBackend>();

    std::istream* in = &std::cin;
    std::ifstream file;
    if (*opts.script != "-") {
        file.open(*opts.script, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "pairtrace: cannot open script %s\n", opts.script->c_str());
            return 2;
        }
        in = &file;
    }

    const LevelAssets levels = opts.levels ? LevelsFromDir(*opts.levels) : BuiltInLevels();
    ScriptPlatform platform(std::move(backend));
    int exitCode = 0;
    {
        Engine engine(platform);
        engine.SetScreenNow({opts.width.value_or(750), opts.height.value_or(1334), opts.dpi.value_or(160.f)});
        engine.random().Seed(opts.seed.value_or(1));
        engine.store().Load();
        ads::SetNetwork(ads::MakeOffNetwork());
        RegisterGameScenes(engine, levels);
        ScriptDriver driver(
            engine, [&] { return platform.clicks; }, [&](double t) { platform.now = t; });

        std::string line, out;
        long lineNo = 0;
        while (std::getline(*in, line)) {
            ++lineNo;
            out.clear();
            bool ok;
            if (line.size() > kMaxLineBytes) {
                out = "{\"error\":\"line longer than 65536 bytes\",\"line\":" + std::to_string(lineNo) + "}\n";
                ok = false;
            } else {
                ok = driver.RunLine(line, lineNo, out);
            }
            if (!ok) exitCode = 1;
            if (!out.empty()) std::fwrite(out.data(), 1, out.size(), stdout);
        }
        std::fflush(stdout);
        ads::SetNetwork(nullptr);
    }
    return exitCode;
}

}  // namespace pt
