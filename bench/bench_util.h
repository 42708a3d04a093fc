// Helpers shared by the benchmarks: per-iteration samples for medians, scripted sessions,
// and a headless platform that counts what a real one would draw.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/options.h"
#include "platform/script/script_platform.h"
#include "platform/script/session.h"

#ifndef PT_BENCH_FIXTURES
#define PT_BENCH_FIXTURES "bench/fixtures"
#endif

namespace pt::bench {

// Google Benchmark reports means; budgets are about medians, so keep every sample.
class Samples {
public:
    using Clock = std::chrono::steady_clock;
    void Start() { t0_ = Clock::now(); }
    // Ends one timed span, hands it to the manual timer and keeps it.
    void Stop(benchmark::State& state) {
        const double s = std::chrono::duration<double>(Clock::now() - t0_).count();
        state.SetIterationTime(s);
        v_.push_back(s);
    }
    void Report(benchmark::State& state) {
        if (v_.empty()) return;
        std::sort(v_.begin(), v_.end());
        auto at = [&](double q) {
            return v_[std::min(v_.size() - 1, static_cast<size_t>(q * static_cast<double>(v_.size())))];
        };
        state.counters["p50_us"] = at(0.5) * 1e6;
        state.counters["p95_us"] = at(0.95) * 1e6;
        state.counters["max_us"] = v_.back() * 1e6;
    }

private:
    Clock::time_point t0_;
    std::vector<double> v_;
};

// The headless front-end, counting the calls a drawing front-end would have to serve.
class CountingPlatform final : public ScriptPlatform {
public:
    CountingPlatform() : ScriptPlatform(std::make_unique<MemoryStoreBackend>()) {}
    void FillRoundRect(const Rect&, float, Color) override { ++rects; }
    void DrawTextLine(Vec2, const std::string&, float, Color, bool) override { ++texts; }
    void DrawPolyline(const Vec2*, int, float, Color) override { ++lines; }
    float MeasureText(const std::string& s, float size, bool bold) override {
        ++measures;
        return ScriptPlatform::MeasureText(s, size, bold);
    }
    std::uint64_t drawCalls() const { return rects + texts + lines; }
    std::uint64_t rects = 0, texts = 0, lines = 0, measures = 0;
};

inline Options SessionOptions(const std::string& levelsDir = {}, std::uint64_t seed = 1) {
    Options o;
    o.seed = seed;
    if (!levelsDir.empty()) o.levels = levelsDir;
    return o;
}

inline std::string Fixture(const std::string& name) { return std::string(PT_BENCH_FIXTURES) + "/" + name; }

// Runs lines that must succeed; a refusal ends the benchmark with its message.
inline bool Run(ScriptSession& s, benchmark::State& state, const std::string& line) {
    std::string out;
    if (!s.RunLine(line, 1, out)) {
        state.SkipWithError(("refused: " + line + " -> " + out).c_str());
        return false;
    }
    return true;
}

}  // namespace pt::bench
