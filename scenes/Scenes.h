// The scene set-up: every screen's objects, layout, templates and the controllers' fields.
#pragma once

#include <cstdint>
#include <functional>

#include "core/GameTypes.h"
#include "engine/engine.h"

namespace pt {

inline constexpr const char* kTitleSceneName = "StartScene";

// What a front-end may add to the screens.
struct SceneHooks {
    // A level of game type `type` opened and the type's meanings are still empty: the
    // browser fetches them then, and they are looked up when the level is complete.
    Callback<void(std::int32_t type)> meaningsWanted;
};

// Registers the three screens and the launch objects. `catalog` must outlive the engine.
void RegisterGameScenes(Engine& e, const GameCatalog& catalog, SceneHooks hooks = {});

}  // namespace pt
