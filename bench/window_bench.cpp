// The trace step again, through the desktop window's real drawing (SDL renderer, FreeType text).
// Needs a display; run_all.sh gives it one with Xvfb.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/bench_util.h"
#include "platform/sdl/sdl_platform.h"
#include "screens/GameScene.h"

namespace pt::bench {
namespace {

void BM_TraceStepWindow(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no DISPLAY (run under xvfb-run)");
        return;
    }
    WindowConfig cfg;
    cfg.width = 750;
    cfg.height = 1334;
    cfg.fitToDisplay = false;
    std::string error;
    bool noDisplay = false;
    auto platform = SdlPlatform::Open(cfg, std::make_unique<MemoryStoreBackend>(), error, noDisplay);
    if (!platform) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    SdlPlatform* p = platform.get();
    Options o = SessionOptions(Fixture("levels_lengths"));
    o.width = p->pixelWidth();
    o.height = p->pixelHeight();
    ScriptSession s(o, std::move(platform));
    if (!Run(s, state, "set CURRENT_LEVEL_0 4") || !Run(s, state, "load GameScene")) return;
    Engine& e = s.engine();
    GameScene* gs = GameScene::Inst;
    auto centre = [&](const CellIndex& c) {
        const Vec3 q = gs->CellObject(c)->rect()->position();
        return Vec2{q.x, q.y};
    };
    const Vec2 a = centre(gs->board()->answerPath()[0]), b = centre(gs->board()->answerPath()[1]);
    e.PointerDown(a.x, a.y);
    e.Render();
    Samples samples;
    bool forward = true;
    const auto frames0 = p->frames;
    for (auto _ : state) {
        const Vec2 to = forward ? b : a;
        forward = !forward;
        samples.Start();
        e.PointerMove(to.x, to.y);
        if (e.needsRedraw()) e.Render();
        samples.Stop(state);
        // The window system's events would pile up otherwise.
        SDL_PumpEvents();
    }
    state.counters["frames_per_event"] =
        static_cast<double>(p->frames - frames0) / static_cast<double>(state.iterations());
    samples.Report(state);
    e.PointerUp(a.x, a.y);
}
// The window system and a software GL draw on other threads: count the whole process.
BENCHMARK(BM_TraceStepWindow)->UseManualTime()->MeasureProcessCPUTime();

}  // namespace
}  // namespace pt::bench
