#include "platform/sdl/click_sound.h"

#include <algorithm>
#include <cmath>

namespace pt {

std::vector<float> SynthesiseClick(int sampleRate) {
    const int n = sampleRate * 28 / 1000;  // 28 ms
    std::vector<float> s(static_cast<size_t>(n));
    std::uint32_t noise = 0x9E3779B9u;  // fixed seed: the same click every run
    const double twoPi = 6.283185307179586;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        noise = noise * 1664525u + 1013904223u;
        const double white = static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
        const double tone = std::sin(twoPi * 1900.0 * t) * 0.7 + std::sin(twoPi * 3100.0 * t) * 0.3;
        // The noise dies out first, so the attack is crisp and the tail is tonal.
        const double v = white * std::exp(-t / 0.0025) * 0.6 + tone * std::exp(-t / 0.006) * 0.5;
        // A short fade-in avoids a pop at the first sample.
        const double in = std::min(1.0, i / (sampleRate * 0.0004));
        s[static_cast<size_t>(i)] = static_cast<float>(v * in);
    }
    return s;
}

void ClickMixer::Start() {
    // A free voice, or else the one nearest its end.
    int best = 0;
    for (int v = 0; v < kVoices; ++v) {
        if (pos_[v] < 0) {
            best = v;
            break;
        }
        if (pos_[v] > pos_[best]) best = v;
    }
    pos_[best] = 0;
}

void ClickMixer::Mix(float* out, int n) {
    std::fill(out, out + n, 0.f);
    const long len = static_cast<long>(clip_.size());
    for (long& p : pos_) {
        if (p < 0) continue;
        const long take = std::min<long>(n, len - p);
        for (long i = 0; i < take; ++i) out[i] += clip_[static_cast<size_t>(p + i)];
        p += take;
        if (p >= len) p = -1;
    }
    for (int i = 0; i < n; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

bool ClickMixer::Active() const {
    return std::any_of(pos_.begin(), pos_.end(), [](long p) { return p >= 0; });
}

}  // namespace pt
