// Short motions on the engine clock: a function of progress 0..1, applied once a frame
// while the motion runs and dropped with its owner. Between motions nothing ticks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"

namespace pt {

class Tween {
public:
    // One running motion, as tests and the driver see it (clock seconds).
    struct Running {
        std::string name;
        double start = 0;
        double length = 0;
    };
    using Apply = Callback<void(float progress)>;

    // Applies progress 0 now and then each frame until `length` seconds have run, ending
    // on exactly 1. A length of 0 (reduced motion) applies 1 at once and runs nothing.
    static void Start(GameObject* owner, const std::string& name, float length, Apply apply);
    // The motions running now, oldest first.
    static std::vector<Running> RunningNow();

    static constexpr double kFrame = 1.0 / 60;

private:
    struct State;
    static void Step(GameObject* owner, std::shared_ptr<State> s);
    static std::vector<std::weak_ptr<State>>& Registry();
};

// The usual ease: quick out, soft landing.
float EaseOut(float p);
// sin(2π·cycles), for a shake or a sway: a short series on a folded argument, as close to
// std::sin as a float shows, without the C library's reduction for huge arguments (its
// table and code were 4 KB of the browser build).
float Wave(float cycles);

}  // namespace pt
