// The click: synthesised once at start-up and mixed as overlapping one-shots.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace pt {

// A few milliseconds of a decaying tone with a noisy attack, mono floats in [-1, 1].
std::vector<float> SynthesiseClick(int sampleRate);

// Voices playing one clip; a new click never cuts one still sounding unless all are busy.
class ClickMixer {
public:
    static constexpr int kVoices = 8;
    explicit ClickMixer(std::vector<float> clip) : clip_(std::move(clip)) { pos_.fill(-1); }

    void Start();
    // Writes `n` mono samples (silence when nothing plays).
    void Mix(float* out, int n);
    bool Active() const;
    double clipSeconds(int sampleRate) const { return static_cast<double>(clip_.size()) / sampleRate; }

private:
    std::vector<float> clip_;
    std::array<long, kVoices> pos_{};
};

}  // namespace pt
