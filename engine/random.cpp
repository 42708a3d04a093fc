/*
 * Expands a 64-bit seed into four words of state, steps them for raw 32-bit numbers, and maps
 * those into integer ranges unless a queued result fits.
 */
#include "engine/random.h"

namespace pt {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (int i = 0; i < 4; i += 2) {
        std::uint64_t v = SplitMix(x);
        s_[i] = static_cast<std::uint32_t>(v);
        s_[i + 1] = static_cast<std::uint32_t>(v >> 32);
    }
    // An all-zero state would step to itself and yield only zeros.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
    draws_ = 0;
}

// xoshiro128**
std::uint32_t Random::Next() {
    const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    // Counts calls, not generator steps: queued results and empty ranges count too.
    ++draws_;
    if (!queued_.empty()) {
        const int v = queued_.front();
        queued_.pop_front();
        if (v >= min && v < max) return v;
    }
    if (max <= min) return min;
    // Widened first, as max - min can overflow an int.
    const std::uint32_t bound = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const std::uint32_t threshold = (0u - bound) % bound;
    // For bound 6 the threshold is 2^32 mod 6 = 4, so r from 0 to 3 is redrawn.
    for (;;) {
        const std::uint32_t r = Next();
        if (r >= threshold) return static_cast<int>(static_cast<std::int64_t>(min) + r % bound);
    }
}

}  // namespace pt
