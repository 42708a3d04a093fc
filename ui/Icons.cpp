/*
 * Describes each icon as a short list of shapes in a unit square with y running up, then hangs
 * that list on a scene object. IconParts builds the list from the small shape helpers, and AddIcon
 * gives it to a Drawing on a square object of the asked size. AddButtonIcon adds such an object to
 * a button and then shifts its label. Order in a list matters, as later parts cover earlier ones.
 */
#include "ui/Icons.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/tween.h"

namespace pt::ui {

namespace {

using Part = Drawing::Part;

constexpr float kPi = 3.14159265f;

// A square of side 2r with corner radius r is a circle.
Part Dot(float cx, float cy, float r, Color c) { return Part{{}, {cx - r, cy - r, 2 * r, 2 * r}, r, c}; }
Part Box(float x, float y, float w, float h, float radius, Color c) { return Part{{}, {x, y, w, h}, radius, c}; }
Part Line(std::vector<Vec2> points, float width, Color c) { return Part{std::move(points), {}, width, c}; }

// An arc round (cx, cy) from angle a0 to a1 (radians, anticlockwise from the right).
Part Arc(float cx, float cy, float r, float a0, float a1, float width, Color c) {
    // Eight steps give nine points, both ends included: from -0.3π to 0.3π they lie 13.5 degrees
    // apart.
    constexpr int kSteps = 8;
    std::vector<Vec2> pts;
    for (int i = 0; i <= kSteps; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / kSteps;
        // Wave(t) is sin(2πt): a quarter turn on gives the cosine.
        const float turns = a / (2 * kPi);
        pts.push_back({cx + r * Wave(turns + 0.25f), cy + r * Wave(turns)});
    }
    return Line(std::move(pts), width, c);
}

// With k from 0 to 1 each channel stays within a byte: 255, 211, 64 at 0.72 gives 184, 152, 46.
// Alpha is kept.
Color Darker(Color c, float k) {
    auto f = [k](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(static_cast<float>(v) * k)); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

}  // namespace

std::vector<Drawing::Part> IconParts(Icon icon, Color ink, Color back) {
    switch (icon) {
        case Icon::Coin: {
            // A coin: a rim, a face, and a bar struck in it.
            const Color rim = Darker(ink, 0.72f);
            // The smaller ink disc covers the middle of the rim disc, leaving a dark ring from
            // 0.27 to 0.34.
            return {Dot(0.5f, 0.5f, 0.46f, ink), Dot(0.5f, 0.5f, 0.34f, rim), Dot(0.5f, 0.5f, 0.27f, ink),
                    Line({{0.5f, 0.36f}, {0.5f, 0.64f}}, 0.1f, rim)};
        }
        case Icon::Menu:
            return {Line({{0.16f, 0.76f}, {0.84f, 0.76f}}, 0.12f, ink),
                    Line({{0.16f, 0.5f}, {0.84f, 0.5f}}, 0.12f, ink),
                    Line({{0.16f, 0.24f}, {0.84f, 0.24f}}, 0.12f, ink)};
        case Icon::Hint:
            // A light bulb: the glass with a filament, its neck and its screw.
            return {Dot(0.5f, 0.6f, 0.3f, ink), Box(0.36f, 0.2f, 0.28f, 0.22f, 0.05f, ink),
                    Line({{0.41f, 0.08f}, {0.59f, 0.08f}}, 0.08f, ink),
                    Line({{0.41f, 0.56f}, {0.5f, 0.47f}, {0.59f, 0.56f}}, 0.06f, back),
                    Line({{0.5f, 0.47f}, {0.5f, 0.3f}}, 0.06f, back)};
        case Icon::Sound: {
            // A loudspeaker and two waves.
            std::vector<Part> p{Box(0.06f, 0.37f, 0.18f, 0.26f, 0.03f, ink)};
            const float xs[] = {0.26f, 0.33f, 0.4f, 0.46f}, hs[] = {0.15f, 0.21f, 0.27f, 0.32f};
            // The strokes are wider than the gaps between their centres, so they merge into one
            // solid cone.
            for (int i = 0; i < 4; ++i) p.push_back(Line({{xs[i], 0.5f - hs[i]}, {xs[i], 0.5f + hs[i]}}, 0.09f, ink));
            p.push_back(Arc(0.5f, 0.5f, 0.2f, -0.3f * kPi, 0.3f * kPi, 0.07f, ink));
            p.push_back(Arc(0.5f, 0.5f, 0.36f, -0.3f * kPi, 0.3f * kPi, 0.07f, ink));
            return p;
        }
        case Icon::Share:
            // Three nodes, one passing to the other two.
            return {Line({{0.74f, 0.78f}, {0.26f, 0.5f}, {0.74f, 0.22f}}, 0.08f, ink), Dot(0.74f, 0.78f, 0.13f, ink),
                    Dot(0.26f, 0.5f, 0.13f, ink), Dot(0.74f, 0.22f, 0.13f, ink)};
    }
    // Reached only by a value outside the enum, which gets no parts.
    return {};
}

GameObject* AddIcon(Engine& e, GameObject* parent, Icon icon, Vec2 centre, float size, Color ink, Color back,
                    Vec2 anchor) {
    GameObject* o = e.CreateObject("Icon", parent);
    o->Add<RectTransform>()->Place(anchor, centre, {size, size});
    o->Add<Drawing>()->SetParts(IconParts(icon, ink, back));
    return o;
}

GameObject* AddButtonIcon(Engine& e, Button* button, Icon icon, float size, Color ink, Color back) {
    GameObject* b = button->gameObject;
    // At size 40 the pad is 14, so the icon spans 14 to 54 from the button's left edge and the
    // label starts at 61. A button without a "Label" child still gets its icon.
    const float pad = size * 0.35f;
    GameObject* o = AddIcon(e, b, icon, {pad + size * 0.5f, 0}, size, ink, back, {0, 0.5f});
    if (GameObject* label = b->FindChild("Label")) label->rect()->Stretch(pad + size + pad * 0.5f, 0, pad, 0);
    return o;
}

}  // namespace pt::ui
