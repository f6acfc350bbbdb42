// The window's main-thread cost of one rendered frame, without the driver: RenderSystem's
// draw-list build (world renderers on screen, skeletons, shapes, the HUD canvas and its
// labels) and the plan of its submission (SdlBatchPlan: the SDL calls the window makes,
// straight from the list). Nothing is rasterised or presented: the game runs with
// RenderOutput::None, whose RenderFrame builds the list only.
//
// Two levels: the most populated shipped level by its replay (/0), and a generated level of
// 1,000 coins (bench/generated_level.h) with the ball rolling along under them (/1). The game
// is booted headless as the level play benchmark boots it (bench/headless_game.h) and played
// to the moment the opening mask is gone (GameController's ready). One iteration builds one
// frame; between iterations, outside the timing, the game plays one frame on, so the frames
// are the level as it is played (camera moving, HUD counting). When the level completes it is
// booted and played again.
//
// Reading it: frame_build_ms is the median CPU time (the thread's clock) of one build and
// plan; the time columns are the mean, which includes the odd frame whose text changed and the
// first frame of each pass. commands is the draw-list size of a frame, batches the SDL calls,
// culled the world renderers left out. The machine is shared: compare medians of
// --benchmark_repetitions.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/generated_level.h"
#include "bench/headless_game.h"
#include "engine/render/sdl_batch_plan.h"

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
    const fs::path dir =
        fs::temp_directory_path() / ("ballrun-bench-render-" + std::to_string(getpid()));
    const fs::path dataDir = dir / "data";
    const bench::LevelChoice level =
        state.range(0) == 0 ? bench::MostPopulatedLevel()
                            : bench::WriteGeneratedLevel(bench::Crowd::Coins, 1000, dir / "levels");
    if (level.name.empty()) {
        state.SkipWithError("no level with a replay in content/levels");
        return;
    }
    state.SetLabel("level " + level.name);
    std::string error;
    auto game = StartReady(level, dataDir, &error);
    std::vector<double> builds;  // CPU seconds of every build
    builds.reserve(1 << 16);
    std::vector<engine::SdlBatch> batches;
    int commands = 0, culled = 0;
    for (auto _ : state) {
        if (!game) {
            state.SkipWithError(error.c_str());
            break;
        }
        const double c0 = bench::CpuSeconds();
        game->render().RenderFrame();
        engine::SdlBatchPlan::Build(game->render().drawList(), batches);
        builds.push_back(bench::CpuSeconds() - c0);

        state.PauseTiming();
        commands = game->render().lastStats().commands;
        culled = game->render().lastStats().culled;
        game->Frame();
        // The completion frame's popup is not the level scene: play the level again.
        if (game->finished() || game->frames() >= bench::kMaxFrames) {
            game.reset();
            game = StartReady(level, dataDir, &error);
        }
        state.ResumeTiming();
    }
    game.reset();
    fs::remove_all(dir);
    if (builds.empty()) return;

    auto mid = builds.begin() + static_cast<std::ptrdiff_t>(builds.size() / 2);
    std::nth_element(builds.begin(), mid, builds.end());
    state.counters["frame_build_ms"] = *mid * 1000.0;
    state.counters["commands"] = commands;
    state.counters["batches"] = static_cast<double>(batches.size());
    state.counters["culled"] = culled;
}
BENCHMARK(BM_RenderFrameBuild)->ArgName("coins")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
