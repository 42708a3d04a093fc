// The wake-up rule: when a front-end's loop must run the engine's next frame. The window
// and the page both sleep on it; the scripted driver runs frames only when told.
#include "engine/engine.h"

namespace pt {

Engine::Wake Engine::NextWake() {
    // Each of these is carried out at the end of a frame, so one is due now.
    if (needsRedraw() || hasPosts() || hasPendingScene() || store_.savePending()) return {true, -1};
    // Motions step as tasks, so a running one is a task due within a frame.
    return {false, NextDueTime()};
}

}  // namespace pt
