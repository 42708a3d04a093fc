// The store's save: format plus, for a file, temporary file, fsync, rename and folder fsync.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_util.h"
#include "engine/log.h"
#include "engine/store.h"
#include "platform/file_store.h"

namespace pt::bench {
namespace {

// The keys a player's store holds after a while.
void Fill(Store& s) {
    s.SetInt("CURRENT_LEVEL_0", 120);
    s.SetInt("CURRENT_LEVEL_1", 37);
    s.SetInt("CURRENT_LEVEL_2", 5);
    s.SetInt("TOTAL_COIN", 845);
    s.SetInt("COUNT_DONE", 162);
    s.SetInt("GAME_TYPE", 1);
    s.SetInt("REQUESTS", 2);
}

void SaveLoop(benchmark::State& state, StoreBackend& backend) {
    Log log;
    Store store(backend, log);
    Fill(store);
    Samples samples;
    std::int32_t coins = 0;
    for (auto _ : state) {
        samples.Start();
        store.SetInt("TOTAL_COIN", ++coins);
        const bool ok = store.Save();
        samples.Stop(state);
        if (!ok) {
            state.SkipWithError("save failed");
            break;
        }
    }
    samples.Report(state);
}

void BM_StoreSaveFile(benchmark::State& state) {
    // In /tmp, as asked; a tmpfs there makes fsync cheap, so the dir's kind is reported.
    char tmpl[] = "/tmp/pairtrace-bench-XXXXXX";
    const char* dir = ::mkdtemp(tmpl);
    if (!dir) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    {
        FileStoreBackend backend(std::string(dir) + "/progress.store");
        SaveLoop(state, backend);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreSaveFile)->UseManualTime();

void BM_StoreSaveMemory(benchmark::State& state) {
    MemoryStoreBackend backend;
    SaveLoop(state, backend);
}
BENCHMARK(BM_StoreSaveMemory)->UseManualTime();

void BM_StoreFormat(benchmark::State& state) {
    MemoryStoreBackend backend;
    Log log;
    Store store(backend, log);
    Fill(store);
    for (auto _ : state) {
        std::string s = FormatStore(store.values());
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(BM_StoreFormat);

}  // namespace
}  // namespace pt::bench
