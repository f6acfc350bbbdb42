// Start-up: a returning player's game booted as `ballrun --headless` boots it (settings,
// services, systems, the loading scene, the three bundles decrypted on worker threads and
// built, the home scene loaded and drawn), timed from the first thing main() does to the
// home screen taking taps. The loading bar's fixed five seconds hold nothing back (the home
// screen opens as soon as the bundles are ready), and headless frames advance game time by
// exactly 1/60 s however fast they run, so what is measured is the work itself.
//
// Reading it: start_ms is the wall time of one start (the aim is under 150 ms), frames the
// frames it took, maxrss_MB the process's peak resident memory so far (getrusage; run this
// benchmark alone with --benchmark_filter for a figure of its own). The machine is shared:
// compare medians of --benchmark_repetitions.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "bench/headless_game.h"
#include "engine/content/settings_store.h"

namespace {

namespace fs = std::filesystem;

void BM_StartUpToHome(benchmark::State& state) {
    const fs::path dir =
        fs::temp_directory_path() / ("ballrun-bench-start-" + std::to_string(::getpid()));
    double seconds = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            // A player past the first level: the start-up ends on the home screen.
            engine::SettingsStore store(dir / "settings.json");
            store.SetInt("map-level", 2);
            store.SetInt("user-coin", 1200);
            store.Flush();
        }
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        auto game = std::make_unique<bench::HeadlessGame>(dir);
        while (game->ok() && !game->homeReady() && game->frames() < bench::kMaxFrames)
            game->Frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        frames = game->frames();
        if (!game->homeReady()) {
            state.SkipWithError("the home screen was not reached");
            break;
        }
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    fs::remove_all(dir);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["start_ms"] =
        benchmark::Counter(seconds * 1000.0 / static_cast<double>(state.iterations()));
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["maxrss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_StartUpToHome)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
