// The packs' screens and panels: the pack screen ("PackScene") and, on home, the list of
// packs and a pack's offer.
#pragma once

#include "engine/engine.h"

namespace pt {

class HomeScene;

// The "PackScene" scene.
void BuildPackScene(Engine& e);
// The home screen's PACKS button and its panels, over `over`.
void BuildHomePacks(Engine& e, GameObject* canvas, GameObject* over, HomeScene* home);

}  // namespace pt
