// A QR code of a text for the window; nothing when the text is too long for one (or the
// program was built without the QR library).
#pragma once

#include <optional>
#include <string>

#include "engine/platform.h"

namespace pt {

std::optional<Platform::QrModules> MakeQrModules(const std::string& text);

}  // namespace pt
