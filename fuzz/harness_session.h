// A headless game for the fuzz targets: what ScriptSession sets up, but with level texts
// the target can change between runs.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/sdk.h"
#include "engine/engine.h"
#include "fuzz/fuzz_target.h"
#include "platform/levels.h"
#include "platform/script/driver.h"
#include "platform/script/test_ads.h"
#include "platform/script/script_platform.h"
#include "scenes/Scenes.h"

namespace fuzz {

// Owns one game from platform to driver. A target sends script lines through Run and reads the
// state with Dump; both abort when the output is not the JSON they expect.
class Game {
public:
    // Order matters: the engine is built on the platform, and the driver on the engine. The random
    // seed is fixed, so that an input kept by the fuzzer meets the same random sequence again.
    explicit Game(const std::string& adsMode) {
        for (pt::TextAsset& a : catalog.levels) a.text.clear();
        auto p = std::make_unique<pt::ScriptPlatform>(std::make_unique<pt::MemoryStoreBackend>());
        platform = p.get();
        platformOwner = std::move(p);
        engine = std::make_unique<pt::Engine>(*platform);
        engine->SetScreenNow({750, 1334, 160.f});
        engine->random().Seed(1);
        engine->store().Load();
        pt::ads::SetNetwork(pt::ads::MakeNetwork(adsMode));
        pt::RegisterGameScenes(*engine, catalog);
        // The callbacks capture the platform pointer itself, not this object; the driver reads
        // clicks and sets the clock through it.
        pt::ScriptPlatform* hp = platform;
        driver = std::make_unique<pt::ScriptDriver>(
            *engine, [hp] { return hp->clicks; }, [hp](double t) { hp->now = t; });
        pt::AttachTestAds(*driver);
    }
    ~Game() {
        // The driver refers to the engine and the engine to the platform, so they go in that
        // order; platformOwner and catalog are members and outlive this body.
        pt::ads::SetNetwork(nullptr);
        driver.reset();
        engine.reset();
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Runs a line; every line of output must be one JSON object.
    void Run(const std::string& line) {
        std::string out;
        driver->RunLine(line, 1, out);
        CheckJsonLines(out);
    }
    nlohmann::json Dump() {
        const std::string d = driver->Dump();
        // With exceptions turned off here, bad text comes back as a discarded value, which the
        // check below turns into an abort.
        nlohmann::json j = nlohmann::json::parse(d, nullptr, false);
        FUZZ_CHECK(!j.is_discarded() && j.is_object(), "dump is one JSON object");
        return j;
    }
    // Empty output passes, but a blank line does not, since it is no JSON object.
    static void CheckJsonLines(const std::string& out) {
        size_t pos = 0;
        while (pos < out.size()) {
            size_t nl = out.find('\n', pos);
            FUZZ_CHECK(nl != std::string::npos, "output ends with a line feed");
            auto j = nlohmann::json::parse(out.substr(pos, nl - pos), nullptr, false);
            FUZZ_CHECK(!j.is_discarded() && j.is_object(), "each output line is one JSON object");
            pos = nl + 1;
        }
    }

    // The shipped types; the targets write the level texts.
    pt::GameCatalog catalog = pt::BuiltInCatalog();
    // Not owned: points at the object platformOwner holds, under its concrete type.
    pt::ScriptPlatform* platform = nullptr;
    std::unique_ptr<pt::Platform> platformOwner;
    std::unique_ptr<pt::Engine> engine;
    std::unique_ptr<pt::ScriptDriver> driver;
};

}  // namespace fuzz
