// Where the player's day stands: the countdown to the next daily pair reads it.
#include <cmath>
#include <ctime>

#include "engine/engine.h"

namespace pt {

double Platform::SecondsIntoDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}

double Engine::SecondsToMidnight() const {
    constexpr double kDay = 86400;
    const double into = hasDate_ ? std::fmod(time(), kDay) : platform_->SecondsIntoDay();
    return into >= 0 && into < kDay ? kDay - into : kDay;
}

}  // namespace pt
