// Seedable uniform integers, identical on every compiler (no std distributions).
#pragma once

#include <cstdint>
#include <cstddef>
#include <deque>

namespace pt {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t Next();
    // Uniform integer in [min, max); min when the range is empty.
    int Range(int min, int max);
    std::uint64_t draws() const { return draws_; }
    // Tests prescribe the next results of Range (each must lie in its range).
    void QueueResults(std::deque<int> values) { queued_ = std::move(values); }
    size_t queuedLeft() const { return queued_.size(); }

private:
    std::uint32_t s_[4]{};
    std::uint64_t draws_ = 0;
    std::deque<int> queued_;
};

}  // namespace pt
