// A headless engine for unit tests.
#pragma once

#include <memory>

#include "engine/engine.h"
#include "platform/script/script_platform.h"

namespace pt::test {

struct EngineFixture {
    ScriptPlatform platform{std::make_unique<MemoryStoreBackend>()};
    Engine engine{platform};
};

}  // namespace pt::test
