// The driver's view of the built-in test ad networks: its `ads` lines steer them and
// `dump` names the ad unit on screen.
#pragma once

#include "platform/script/driver.h"

namespace pt {

// Wires `driver` to the test networks when they are the ones in use; else does nothing.
void AttachTestAds(ScriptDriver& driver);

}  // namespace pt
