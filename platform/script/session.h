// One scripted run of the game: front-end, engine, scenes and driver, set up from options.
// The command-line driver, the tests and the browser's driver page all go through it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "platform/options.h"
#include "platform/script/driver.h"
#include "platform/script/script_platform.h"
#include "platform/script/script_reader.h"
#include "scenes/Scenes.h"

namespace pt {

class ScriptSession {
public:
    // `platform` may be given by a windowed front-end; otherwise a headless one is made.
    // `catalog` replaces the game types and level files the options name.
    explicit ScriptSession(const Options& opts, std::unique_ptr<Platform> platform = nullptr,
                           std::optional<GameCatalog> catalog = std::nullopt);
    ~ScriptSession();
    ScriptSession(const ScriptSession&) = delete;
    ScriptSession& operator=(const ScriptSession&) = delete;

    // Runs one line; appends its output. False when the line was refused.
    bool RunLine(const std::string& line, long lineNo, std::string& out);
    Engine& engine() { return *engine_; }
    ScriptDriver& driver() { return *driver_; }
    Platform& platform() { return *platform_; }

    static constexpr size_t kMaxLineBytes = ScriptReader::kMaxLineBytes;

private:
    GameCatalog catalog_;
    std::unique_ptr<Platform> platform_;
    ScriptPlatform* headless_ = nullptr;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<ScriptDriver> driver_;
};

// Builds the store backend the options ask for: a file, or memory.
std::unique_ptr<StoreBackend> MakeScriptStore(const Options& opts);

}  // namespace pt
