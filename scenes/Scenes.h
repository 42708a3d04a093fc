// The scene set-up: every screen's objects, layout, templates and the controllers' fields.
#pragma once

#include "core/GameTypes.h"
#include "engine/engine.h"

namespace pt {

inline constexpr const char* kTitleSceneName = "StartScene";

// Registers the three screens and the launch objects. `catalog` must outlive the engine.
void RegisterGameScenes(Engine& e, const GameCatalog& catalog);

}  // namespace pt
