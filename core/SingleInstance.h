// The one-live-instance rule shared by the controllers that others reach through `Inst`.
#pragma once

#include "engine/engine.h"

namespace pt {

// Makes `self` the live instance when none is, optionally surviving scene loads; a later
// copy destroys its own object. Returns false for such a copy.
template <class T>
bool ClaimInstance(T* self, bool surviveLoads) {
    if (T::Inst && T::Inst != self) {
        Engine::Get().Destroy(self->gameObject);
        return false;
    }
    T::Inst = self;
    if (surviveLoads) Engine::Get().DontDestroyOnLoad(self->gameObject);
    return true;
}

// Called when the object goes: `Inst` never names a destroyed controller.
template <class T>
void ReleaseInstance(T* self) {
    if (T::Inst == self) T::Inst = nullptr;
}

}  // namespace pt
