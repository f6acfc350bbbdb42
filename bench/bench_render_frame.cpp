// The CPU cost of building one rendered frame of a level: RenderSystem's draw-list build
// (world renderers, skeletons, shapes, the HUD canvas and its labels), which the windowed
// game does every frame before handing the list to the window. Nothing is rasterised or
// presented: the game runs with RenderOutput::None, whose RenderFrame builds the list only.
//
// The game is booted headless as `ballrun --headless --level 7 --replay content/levels/7.replay`
// boots it (the same boot as bench_level_play.cpp) and played to the moment the opening mask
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

#include "app/ballrun/game_systems.h"
#include "app/ballrun/simulated_ad_screen.h"
#include "engine/content/asset_bundle.h"
#include "engine/content/content_scene_loader.h"
#include "engine/content/resources.h"
#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/desktop_services.h"
#include "engine/platform/input_system.h"
#include "engine/platform/services.h"
#include "engine/render/render_system.h"
#include "game/core/main_model.h"
#include "game/game_components.h"
#include "game/level/game_controller.h"
#include "game/level/level_manager.h"
#include "game/level/level_stats.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLevel = "7";
constexpr double kFrame = 1.0 / 60.0;
constexpr int64_t kMaxFrames = 6000;  // a replay that never finishes stops here

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The game as GameApp boots it headless, with the run's progress in a folder of its own.
class HeadlessGame {
  public:
    explicit HeadlessGame(const fs::path& dataDir) {
        using namespace engine::platform;
        engine::Random::InitState(1);
        engine::Settings::Open(dataDir);
        DesktopServicesDef services;
        services.dataDir = dataDir;
        m_services = std::make_unique<DesktopServices>(services);
        m_services->Install();

        engine::Resources::SetRoot(BALLRUN_RESOURCES_DIR);
        ballrun::RegisterGameComponents();
        ballrun::LevelManager::s_testLevel = ballrun::LevelManager::TestLevel{kLevel, ""};

        m_engine = std::make_unique<engine::Engine>();
        engine::InputSystem* inputSystem = ballrun::AddGameSystems(*m_engine, {});
        m_render = m_engine->GetSystem<engine::RenderSystem>();
        const fs::path replay =
            fs::path(BALLRUN_SOURCE_DIR) / "content" / "levels" / (std::string(kLevel) + ".replay");
        m_replayOk = inputSystem->StartReplayFile(replay.string(), &m_error);

        ballrun::SimulatedAdScreen::Create();
        m_readySub = ballrun::GameController::readyEvent.Subscribe([this] { m_ready = true; });
        engine::SceneManager::AddLoader(std::make_shared<engine::ContentSceneLoader>());
        if (!engine::SceneManager::LoadSceneNow("Loading")) m_error = "no Loading scene";
    }

    ~HeadlessGame() {
        m_readySub = {};
        m_engine.reset();
        engine::Settings::Close();
        engine::platform::Services::ResetToFakes();
        // What a fresh process would start from.
        engine::SceneManager::Shutdown();
        engine::AssetBundle::UnloadAll();
        engine::Time::Reset();
        ballrun::MainModel::ResetForTests();
        ballrun::LevelStats::Reset();
        ballrun::LevelManager::s_testLevel.reset();
        ballrun::LevelManager::s_loadError.clear();
    }

    bool ok() const { return m_replayOk && m_error.empty(); }
    std::string error() const {
        return m_error.empty() ? ballrun::LevelManager::s_loadError : m_error;
    }
    bool ready() const { return m_ready; }
    bool finished() const { return ballrun::LevelStats::completes > 0; }
    int64_t frames() const { return m_frames; }
    engine::RenderSystem& render() { return *m_render; }

    // One frame as GameApp runs it headless: worker threads (payload decryption) are
    // waited for, then exactly 1/60 s of game time.
    void Frame() {
        engine::MainThreadQueue::WaitForWork();
        m_engine->RunFrame(kFrame);
        ++m_frames;
    }

  private:
    std::unique_ptr<engine::platform::DesktopServices> m_services;
    std::unique_ptr<engine::Engine> m_engine;
    engine::RenderSystem* m_render = nullptr;
    engine::Subscription m_readySub;
    bool m_replayOk = false;
    bool m_ready = false;
    std::string m_error;
    int64_t m_frames = 0;
};

// A game booted and played up to its ready moment; null (with `error`) when it never gets there.
std::unique_ptr<HeadlessGame> StartReady(const fs::path& dataDir, std::string* error) {
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    auto g = std::make_unique<HeadlessGame>(dataDir);
    while (g->ok() && !g->ready() && !g->finished() && g->frames() < kMaxFrames)
        g->Frame();
    if (g->ok() && g->ready() && !g->finished()) return g;
    *error = "the level never became ready: " + g->error();
    return nullptr;
}

void BM_RenderFrameBuild(benchmark::State& state) {
    state.SetLabel(std::string("level ") + kLevel);
    const fs::path dataDir =
        fs::temp_directory_path() / ("ballrun-bench-render-" + std::to_string(getpid()));
    std::string error;
    auto game = StartReady(dataDir, &error);
    std::vector<double> builds;  // CPU seconds of every build
    builds.reserve(1 << 16);
    int commands = 0;
    for (auto _ : state) {
        if (!game) {
            state.SkipWithError(error.c_str());
            break;
        }
        const double c0 = CpuSeconds();
        game->render().RenderFrame();
        builds.push_back(CpuSeconds() - c0);

        state.PauseTiming();
        commands = game->render().lastStats().commands;
        game->Frame();
        // The completion frame's popup is not the level scene: play the level again.
        if (game->finished() || game->frames() >= kMaxFrames) {
            game.reset();
            game = StartReady(dataDir, &error);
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
