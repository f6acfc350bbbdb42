// How the cost of a headless frame grows with the level: generated levels (bench/
// generated_level.h) with 100, 1,000 and 5,000 coins, or as many monsters of the six kinds,
// almost all of them out of the ball's reach and off screen. The game is booted headless as
// `ballrun --headless --level-file MAP` boots it and played on after its opening mask for a
// second, so walkers walk, flyers fly and boulders have settled; one iteration is one frame.
//
// Reading it: frame_ms is the median CPU time (the thread's clock) of a frame, the time
// columns the mean; rss_MB the resident memory with the level loaded, maxrss_MB the process's
// peak so far (run one case alone with --benchmark_filter for a peak of its own). The growth
// exponent between two sizes is log(frame_ms ratio) / log(size ratio): 1 is linear.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/generated_level.h"
#include "bench/headless_game.h"

namespace {

namespace fs = std::filesystem;

double ResidentMB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// The timed frame on its own, so a profiler can be pointed at it alone
// (valgrind --tool=callgrind --toggle-collect='*TimedFrame*').
[[gnu::noinline]] void TimedFrame(bench::HeadlessGame& game) {
    game.Frame();
}

void BM_ScalingHeadless(benchmark::State& state) {
    const auto crowd = state.range(0) == 0 ? bench::Crowd::Coins : bench::Crowd::Monsters;
    const int count = static_cast<int>(state.range(1));
    const fs::path dir =
        fs::temp_directory_path() / ("ballrun-bench-scaling-" + std::to_string(getpid()));
    const bench::LevelChoice level = bench::WriteGeneratedLevel(crowd, count, dir / "levels");
    state.SetLabel(level.name);
    auto game = bench::StartLevel(level, dir / "data");
    if (!game->ok() || !game->ready()) {
        state.SkipWithError(("the level never became ready: " + game->error()).c_str());
        game.reset();
        fs::remove_all(dir);
        return;
    }
    for (int i = 0; i < 60; ++i)
        game->Frame();
    const double resident = ResidentMB();

    std::vector<double> frames;
    frames.reserve(1 << 14);
    for (auto _ : state) {
        const double c0 = bench::CpuSeconds();
        TimedFrame(*game);
        frames.push_back(bench::CpuSeconds() - c0);
    }
    game.reset();
    fs::remove_all(dir);
    if (frames.empty()) return;

    auto mid = frames.begin() + static_cast<std::ptrdiff_t>(frames.size() / 2);
    std::nth_element(frames.begin(), mid, frames.end());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["frame_ms"] = *mid * 1000.0;
    state.counters["rss_MB"] = resident;
    state.counters["maxrss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_ScalingHeadless)
    ->ArgNames({"monsters", "n"})
    ->ArgsProduct({{0, 1}, {100, 1000, 5000}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
