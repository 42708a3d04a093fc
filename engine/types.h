// Small value types shared by the engine, the game and the front-ends.
#pragma once

#include <cstdint>

namespace pt {

struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Color&, const Color&) = default;
};

struct Vec2 {
    float x = 0, y = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

// Screen rectangle in pixels; origin bottom-left, y up.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    Vec2 Centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

}  // namespace pt
