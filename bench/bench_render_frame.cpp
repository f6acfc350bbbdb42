// The CPU cost of building one rendered frame of a level: RenderSystem's draw-list build
// (world renderers, skeletons, shapes, the HUD canvas and its labels), which the windowed
// game does every frame before handing the list to the window. Nothing is rasterised or
// presented: the game runs with RenderOutput::None, whose RenderFrame builds the list only.
//
// The game is booted headless on the most populated shipped level by its replay, as the level
// play benchmark boots it (bench/headless_game.h), and played to the moment the opening mask
// is gone (GameController's ready). One iteration builds one frame; between iterations, outside
// the timing, the replay plays one game frame on, so the frames are the level as it is played
// (camera moving, HUD counting). When the level completes it is booted and played again.
//
// Reading it: frame_build_ms is the median CPU time (the thread's clock) of one build; the time
// columns are the mean, which includes the odd frame whose text changed and the first frame of
// each pass. commands is the draw-list size of a frame. The machine is shared: compare medians
// of --benchmark_repetitions.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/headless_game.h"

namespace {

namespace fs = std::filesystem;

using bench::HeadlessGame;

// The game booted and played to its ready moment; null (with `error`) when it never gets there.
std::unique_ptr<HeadlessGame> StartReady(const bench::LevelChoice& level, const fs::path& dataDir,
                                         std::string* error) {
    auto g = bench::StartLevel(level, dataDir);
    if (g->ok() && g->ready() && !g->finished()) return g;
    *error = "the level never became ready: " + g->error();
    return nullptr;
}

void BM_RenderFrameBuild(benchmark::State& state) {
    const bench::LevelChoice level = bench::MostPopulatedLevel();
    if (level.name.empty()) {
        state.SkipWithError("no level with a replay in content/levels");
        return;
    }
    state.SetLabel("level " + level.name);
    const fs::path dataDir =
        fs::temp_directory_path() / ("ballrun-bench-render-" + std::to_string(getpid()));
    std::string error;
    auto game = StartReady(level, dataDir, &error);
    std::vector<double> builds;  // CPU seconds of every build
    builds.reserve(1 << 16);
    int commands = 0;
    for (auto _ : state) {
        if (!game) {
            state.SkipWithError(error.c_str());
            break;
        }
        const double c0 = bench::CpuSeconds();
        game->render().RenderFrame();
        builds.push_back(bench::CpuSeconds() - c0);

        state.PauseTiming();
        commands = game->render().lastStats().commands;
        game->Frame();
        // The completion frame's popup is not the level scene: play the level again.
        if (game->finished() || game->frames() >= bench::kMaxFrames) {
            game.reset();
            game = StartReady(level, dataDir, &error);
        }
        state.ResumeTiming();
    }
    game.reset();
    fs::remove_all(dataDir);
    if (builds.empty()) return;

    auto mid = builds.begin() + static_cast<std::ptrdiff_t>(builds.size() / 2);
    std::nth_element(builds.begin(), mid, builds.end());
    state.counters["frame_build_ms"] = *mid * 1000.0;
    state.counters["commands"] = commands;
}
BENCHMARK(BM_RenderFrameBuild)->Unit(benchmark::kMillisecond);

}  // namespace
