#include "engine/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace pt {

struct Tween::State {
    Running info;
    Apply apply;
};

std::vector<std::weak_ptr<Tween::State>>& Tween::Registry() {
    static std::vector<std::weak_ptr<State>> registry;
    return registry;
}

void Tween::Start(GameObject* owner, const std::string& name, float length, Apply apply) {
    if (length <= 0) {
        apply(1);
        return;
    }
    Engine& e = Engine::Get();
    auto s = std::make_shared<State>();
    s->info = {name, e.time(), length};
    s->apply = std::move(apply);
    auto& reg = Registry();
    reg.erase(std::remove_if(reg.begin(), reg.end(), [](const std::weak_ptr<State>& w) { return w.expired(); }),
              reg.end());
    reg.push_back(s);
    s->apply(0);
    Step(owner, std::move(s));
}

void Tween::Step(GameObject* owner, std::shared_ptr<State> s) {
    // The next frame, or the end if it comes sooner; the task holds the motion alive.
    Engine& e = Engine::Get();
    const double end = s->info.start + s->info.length;
    const double delay = std::min(kFrame, std::max(0.0, end - e.time()));
    e.StartTask(owner, delay, [owner, s] {
        const double now = Engine::Get().time();
        const double p = (now - s->info.start) / s->info.length;
        // Frames land on whole sixtieths; a hair short of the end is the end.
        if (p >= 1 - 1e-6) {
            s->apply(1);
            s->info.length = -1;  // no longer running
            return;
        }
        s->apply(static_cast<float>(p));
        Step(owner, s);
    });
}

std::vector<Tween::Running> Tween::RunningNow() {
    std::vector<Running> out;
    for (auto& w : Registry())
        if (auto s = w.lock(); s && s->info.length > 0) out.push_back(s->info);
    return out;
}

float EaseOut(float p) {
    const float q = 1 - std::clamp(p, 0.f, 1.f);
    return 1 - q * q * q;
}

float Wave(float cycles) {
    // Into [-1/2, 1/2) of a cycle, then [-π/2, π/2] by sin(π - x) = sin(x).
    const double r = static_cast<double>(cycles) - std::floor(static_cast<double>(cycles) + 0.5);
    constexpr double kPi = 3.14159265358979323846;
    double x = 2 * kPi * r;
    if (x > kPi / 2) x = kPi - x;
    if (x < -kPi / 2) x = -kPi - x;
    // Taylor to x^15: off by under 1e-9 on the folded range.
    const double x2 = x * x;
    double sum = 1;
    for (int n = 14; n >= 2; n -= 2) sum = 1 - x2 / (n * (n + 1)) * sum;
    return static_cast<float>(x * sum);
}

}  // namespace pt
