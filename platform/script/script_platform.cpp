#include "platform/script/script_platform.h"

#include "engine/text_util.h"

namespace pt {

float ScriptPlatform::MeasureText(const std::string& utf8, float size, bool bold) {
    // Close to a sans-serif font's average advance; layout only needs to be plausible here.
    return static_cast<float>(CharCount(utf8)) * size * (bold ? 0.62f : 0.56f);
}

}  // namespace pt
