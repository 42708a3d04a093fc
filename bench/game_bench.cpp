// In-process figures for the puzzle screen: answer paths, the board, the screen's start-up,
// one trace step with its redraw, and the driver's dump. All headless.
#include <benchmark/benchmark.h>

#include "bench/bench_util.h"
#include "core/Progress.h"
#include "puzzle/Board.h"
#include "screens/GameScene.h"

namespace pt::bench {
namespace {

// ---- answer paths ----

// One walk, as GameScene draws it; short walks are what the re-rolls are for.
void BM_AnswerPathOneAttempt(benchmark::State& state) {
    Random rnd;
    const int len = static_cast<int>(state.range(0));
    size_t full = 0;
    for (auto _ : state) {
        auto p = Board::GenerateAnswerPath(len, rnd);
        full += p.size() == static_cast<size_t>(len);
        benchmark::DoNotOptimize(p.data());
    }
    state.counters["full_share"] = static_cast<double>(full) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AnswerPathOneAttempt)->DenseRange(1, 25);

// Walks until one is long enough or the start-up's bound of 5002 attempts runs out.
void BM_AnswerPathWithRerolls(benchmark::State& state) {
    Random rnd;
    const int len = static_cast<int>(state.range(0));
    Samples samples;
    double attempts = 0;
    for (auto _ : state) {
        samples.Start();
        int k = 1;
        auto p = Board::GenerateAnswerPath(len, rnd);
        while (p.size() < static_cast<size_t>(len) && k < 5002) {
            p = Board::GenerateAnswerPath(len, rnd);
            ++k;
        }
        benchmark::DoNotOptimize(p.data());
        samples.Stop(state);
        attempts += k;
    }
    state.counters["attempts"] = attempts / static_cast<double>(state.iterations());
    samples.Report(state);
}
BENCHMARK(BM_AnswerPathWithRerolls)->DenseRange(1, 25)->UseManualTime();

// ---- the board ----

// The board model of a 25-letter answer: its letters along a full path, no objects.
void BM_BoardBuild(benchmark::State& state) {
    Random rnd;
    const std::string answer = "abcdefghijklmnopqrstuvwxy";
    std::vector<CellIndex> path;
    while (path.size() < answer.size()) path = Board::GenerateAnswerPath(static_cast<int>(answer.size()), rnd);
    Samples samples;
    for (auto _ : state) {
        samples.Start();
        Board b(answer, path, rnd);
        samples.Stop(state);
        benchmark::DoNotOptimize(&b);
    }
    samples.Report(state);
}
BENCHMARK(BM_BoardBuild)->UseManualTime();

// ---- the screen's start-up ----

// `load GameScene` on a running session: the old screen goes, the new one is built and
// started (level line, path with re-rolls, board), laid out and drawn.
void StartupLoop(benchmark::State& state, ScriptSession& s, int levelCount) {
    Engine& e = s.engine();
    Samples samples;
    std::int64_t i = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        if (levelCount > 0)
            e.store().SetInt(Progress::KEY_CURRENT_LEVEL + "_0", static_cast<std::int32_t>(i++ % levelCount));
        samples.Start();
        std::string out;
        s.RunLine("load GameScene", 1, out);
        samples.Stop(state);
        // Untimed: let the ad round trips this load started fall due, as they would while
        // the player looks at the board, and take the log lines a dump would take.
        state.PauseTiming();
        s.RunLine("wait 1", 1, out);
        e.log().TakeNew();
        state.ResumeTiming();
        ++frames;
    }
    samples.Report(state);
    state.counters["answer_len"] = GameScene::Inst && GameScene::Inst->board()
                                       ? static_cast<double>(GameScene::Inst->board()->answerPath().size())
                                       : 0;
}

void BM_GameSceneStartupByLength(benchmark::State& state) {
    ScriptSession s(SessionOptions(Fixture("levels_lengths")));
    const int len = static_cast<int>(state.range(0));
    if (!Run(s, state, "set CURRENT_LEVEL_0 " + std::to_string(len - 1)) || !Run(s, state, "load GameScene")) return;
    StartupLoop(state, s, 0);
    // A 25-letter answer rarely fits a random walk: the screen then reloads itself.
    state.counters["reloads_pending"] = s.engine().hasPendingScene() ? 1 : 0;
}
BENCHMARK(BM_GameSceneStartupByLength)->Arg(1)->Arg(4)->Arg(8)->Arg(12)->Arg(16)->Arg(20)->Arg(25)->UseManualTime();

// Every shipped antonym level in turn: the median a player meets.
void BM_GameSceneStartupShipped(benchmark::State& state) {
    ScriptSession s(SessionOptions());
    if (!Run(s, state, "load GameScene")) return;
    StartupLoop(state, s, BuiltInGameTypes()[0].levelCount);
}
BENCHMARK(BM_GameSceneStartupShipped)->UseManualTime();

// What a whole scripted process does before its first line: engine, scenes, store.
void BM_SessionCreate(benchmark::State& state) {
    for (auto _ : state) {
        ScriptSession s(SessionOptions());
        benchmark::DoNotOptimize(&s);
    }
}
BENCHMARK(BM_SessionCreate);

// ---- one trace step ----

struct TraceRig {
    CountingPlatform* platform = nullptr;
    std::unique_ptr<ScriptSession> session;
    Vec2 a, b;  // centres of the answer's first two cells
};

bool MakeTraceRig(benchmark::State& state, TraceRig& rig) {
    auto p = std::make_unique<CountingPlatform>();
    rig.platform = p.get();
    rig.session = std::make_unique<ScriptSession>(SessionOptions(Fixture("levels_lengths")), std::move(p));
    // Level index 4 has a 5-letter answer and no definition panel over the board.
    if (!Run(*rig.session, state, "set CURRENT_LEVEL_0 4") || !Run(*rig.session, state, "load GameScene")) return false;
    GameScene* gs = GameScene::Inst;
    auto centre = [&](const CellIndex& c) {
        const Vec3 q = gs->CellObject(c)->rect()->position();
        return Vec2{q.x, q.y};
    };
    rig.a = centre(gs->board()->answerPath()[0]);
    rig.b = centre(gs->board()->answerPath()[1]);
    return true;
}

// The pointer moves onto the next cell (highlight, letter, segment), then back (undo):
// each is one event plus the redraw it asks for.
void BM_TraceStep(benchmark::State& state) {
    TraceRig rig;
    if (!MakeTraceRig(state, rig)) return;
    Engine& e = rig.session->engine();
    e.PointerDown(rig.a.x, rig.a.y);
    if (e.needsRedraw()) e.Render();
    Samples samples;
    std::uint64_t draws0 = rig.platform->drawCalls(), measures0 = rig.platform->measures;
    std::uint64_t frames0 = e.framesDrawn();
    bool forward = true;
    for (auto _ : state) {
        const Vec2 to = forward ? rig.b : rig.a;
        forward = !forward;
        samples.Start();
        e.PointerMove(to.x, to.y);
        if (e.needsRedraw()) e.Render();
        samples.Stop(state);
    }
    const double frames = static_cast<double>(e.framesDrawn() - frames0);
    state.counters["frames_per_event"] = frames / static_cast<double>(state.iterations());
    if (frames > 0) {
        state.counters["draw_calls_per_frame"] = static_cast<double>(rig.platform->drawCalls() - draws0) / frames;
        state.counters["text_measures_per_frame"] = static_cast<double>(rig.platform->measures - measures0) / frames;
    }
    samples.Report(state);
    e.PointerUp(rig.a.x, rig.a.y);
}
BENCHMARK(BM_TraceStep)->UseManualTime();

// A move that stays on the same cell: hit-testing only, nothing to redraw.
void BM_PointerMoveSameCell(benchmark::State& state) {
    TraceRig rig;
    if (!MakeTraceRig(state, rig)) return;
    Engine& e = rig.session->engine();
    e.PointerDown(rig.a.x, rig.a.y);
    if (e.needsRedraw()) e.Render();
    for (auto _ : state) {
        e.PointerMove(rig.a.x + 1, rig.a.y);
        if (e.needsRedraw()) e.Render();
    }
    e.PointerUp(rig.a.x, rig.a.y);
}
BENCHMARK(BM_PointerMoveSameCell);

// A full redraw of the puzzle screen on its own.
void BM_RenderPuzzle(benchmark::State& state) {
    TraceRig rig;
    if (!MakeTraceRig(state, rig)) return;
    Engine& e = rig.session->engine();
    for (auto _ : state) {
        e.MarkDirty();
        e.Render();
    }
}
BENCHMARK(BM_RenderPuzzle);

// ---- dump ----

void BM_Dump(benchmark::State& state) {
    ScriptSession s(SessionOptions());
    if (!Run(s, state, "load GameScene")) return;
    size_t bytes = 0;
    for (auto _ : state) {
        std::string d = s.driver().Dump();
        bytes = d.size();
        benchmark::DoNotOptimize(d.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Dump);

}  // namespace
}  // namespace pt::bench
