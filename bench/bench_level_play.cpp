// The steady cost of playing a level headless: the game booted as `ballrun --headless --level
// NAME --replay content/levels/NAME.replay` boots it (same systems, services, loading scene
// and ad screen; no window, no sound device, no pixels), on the shipped level with the most
// objects, picked when the benchmark starts. The replay's presses arrive at the frames they
// were recorded at, so every run is the same run, frames a fixed 1/60 s.
//
// One iteration plays from the moment the level's opening mask is gone (GameController's
// ready) to the level's completion; the start (bundles, scene build, the 2 s mask) and the
// shut-down are outside the timing, the start reported on its own as start_ms.
//
// Reading it: realtime_x is game seconds simulated per wall second of play on one core
// (above 300 is the aim), cpu_realtime_x the same per CPU second (what a busy machine's
// waiting for a core leaves out), frame_ms the mean CPU time of one frame, frames the play frames
// of one pass, maxrss_MB the process's peak resident memory so far (getrusage; run this benchmark
// alone with --benchmark_filter for a figure of its own). The machine is shared: compare medians of
// --benchmark_repetitions.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/headless_game.h"
#include "game/level/level_stats.h"

namespace {

namespace fs = std::filesystem;

using bench::CpuSeconds;
using bench::HeadlessGame;
using bench::kFrame;
using bench::kMaxFrames;
using bench::LevelChoice;

// A game booted and played up to its ready moment, with the time that took.
struct Started {
    std::unique_ptr<HeadlessGame> game;
    int64_t readyAt = -1;
    double seconds = 0.0;
};

Started StartTimed(const LevelChoice& level, const fs::path& dataDir) {
    auto t0 = std::chrono::steady_clock::now();
    Started s;
    s.game = bench::StartLevel(level, dataDir);
    s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (s.game->ok() && s.game->ready() && !s.game->finished()) s.readyAt = s.game->frames();
    return s;
}

void BM_HeadlessLevelPlay(benchmark::State& state) {
    const LevelChoice level = bench::MostPopulatedLevel();
    if (level.name.empty()) {
        state.SkipWithError("no level with a replay in content/levels");
        return;
    }
    state.SetLabel("level " + level.name + ", " + std::to_string(level.objects) + " objects");
    const fs::path dataDir =
        fs::temp_directory_path() / ("ballrun-bench-" + std::to_string(getpid()));

    // An untimed pass finds the frame that completes the level. That frame also saves the
    // player's progress to disk (a wait on the disk, not play), so it is timed on its own.
    int64_t finishFrame = -1;
    {
        Started s = StartTimed(level, dataDir);
        if (s.readyAt < 0) {
            state.SkipWithError(("the level never became ready: " + s.game->error()).c_str());
            fs::remove_all(dataDir);
            return;
        }
        while (!s.game->finished() && s.game->frames() < kMaxFrames)
            s.game->Frame();
        if (s.game->finished() && ballrun::LevelStats::deaths == 0) finishFrame = s.game->frames();
    }
    if (finishFrame < 0) {
        state.SkipWithError("the replay did not finish the level without a death");
        fs::remove_all(dataDir);
        return;
    }

    int64_t playFrames = 0, passes = 0;
    double wall = 0.0, cpu = 0.0, start = 0.0, finish = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        Started s = StartTimed(level, dataDir);
        start += s.seconds;
        HeadlessGame& g = *s.game;
        state.ResumeTiming();

        auto w0 = std::chrono::steady_clock::now();
        const double c0 = CpuSeconds();
        while (g.frames() + 1 < finishFrame && !g.finished())
            g.Frame();
        cpu += CpuSeconds() - c0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();

        state.PauseTiming();
        const bool early = g.finished();
        auto f0 = std::chrono::steady_clock::now();
        if (!early) g.Frame();
        finish += std::chrono::duration<double>(std::chrono::steady_clock::now() - f0).count();
        // Every pass must be the run the replay records: finished, unhurt, on the same frame.
        const bool same = s.readyAt >= 0 && !early && g.finished() &&
                          ballrun::LevelStats::deaths == 0 && g.frames() == finishFrame;
        playFrames += g.frames() - 1 - s.readyAt;
        ++passes;
        s.game.reset();
        state.ResumeTiming();
        if (!same) {
            state.SkipWithError("a pass of the replay did not finish the level as the first did");
            break;
        }
    }
    fs::remove_all(dataDir);
    if (passes == 0 || playFrames <= 0) return;

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double frames = static_cast<double>(playFrames);
    const double n = static_cast<double>(passes);
    state.counters["frames"] = frames / n;
    state.counters["realtime_x"] = wall > 0.0 ? frames * kFrame / wall : 0.0;
    state.counters["cpu_realtime_x"] = cpu > 0.0 ? frames * kFrame / cpu : 0.0;
    state.counters["frame_ms"] = cpu * 1000.0 / frames;
    state.counters["start_ms"] = start * 1000.0 / n;
    state.counters["finish_ms"] = finish * 1000.0 / n;
    state.counters["maxrss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_HeadlessLevelPlay)->Unit(benchmark::kMillisecond);

}  // namespace
