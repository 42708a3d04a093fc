// One scripted run of the game: the app's start-up as the options ask for it, on the
// headless front-end (or a window's), with the driver over it. The command-line driver,
// the window's scripted runs, the tests and the browser's driver page all go through it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "platform/app.h"
#include "platform/options.h"
#include "platform/script/driver.h"
#include "platform/script/script_platform.h"
#include "platform/script/script_reader.h"
#include "scenes/Scenes.h"

namespace pt {

// The start-up a script gets from its options: seed 1, a 750x1334 screen at 160 dpi, no
// ads and no notice unless they say otherwise.
AppSetup ScriptSetup(const Options& opts);

class ScriptSession {
public:
    // `platform` may be given by a windowed front-end; otherwise a headless one is made.
    // `catalog` replaces the game types and level files the options name.
    explicit ScriptSession(const Options& opts, std::unique_ptr<Platform> platform = nullptr,
                           std::optional<GameCatalog> catalog = std::nullopt);
    // The same with the start-up given whole (the window's scripted runs).
    ScriptSession(const Options& opts, AppSetup setup, std::unique_ptr<Platform> platform,
                  std::optional<GameCatalog> catalog = std::nullopt);
    ~ScriptSession();
    ScriptSession(const ScriptSession&) = delete;
    ScriptSession& operator=(const ScriptSession&) = delete;

    // Runs one line; appends its output. False when the line was refused.
    bool RunLine(const std::string& line, long lineNo, std::string& out);
    Engine& engine() { return app_->engine(); }
    ScriptDriver& driver() { return *driver_; }
    Platform& platform() { return *platform_; }

    static constexpr size_t kMaxLineBytes = ScriptReader::kMaxLineBytes;

private:
    GameCatalog catalog_;
    std::unique_ptr<Platform> platform_;
    ScriptPlatform* headless_ = nullptr;
    std::unique_ptr<App> app_;
    std::unique_ptr<ScriptDriver> driver_;
};

// Builds the store backend the options ask for: a file, or memory.
std::unique_ptr<StoreBackend> MakeScriptStore(const Options& opts);

}  // namespace pt
