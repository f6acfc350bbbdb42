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
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "app/ballrun/game_systems.h"
#include "app/ballrun/simulated_ad_screen.h"
#include "engine/anim/tween_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/content/asset_bundle.h"
#include "engine/content/content_scene_loader.h"
#include "engine/content/resources.h"
#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/desktop_services.h"
#include "engine/platform/input_system.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/platform_system.h"
#include "engine/platform/services.h"
#include "engine/render/render_system.h"
#include "engine/ui/event_system.h"
#include "game/core/main_model.h"
#include "game/game_components.h"
#include "game/level/game_controller.h"
#include "game/level/level_manager.h"
#include "game/level/level_stats.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;
constexpr int64_t kMaxFrames = 6000;  // a replay that never finishes stops here

int CountObjects(const nlohmann::json& layers) {
    int n = 0;
    if (!layers.is_array()) return 0;
    for (const auto& layer : layers) {
        if (!layer.is_object()) continue;
        if (auto o = layer.find("objects"); o != layer.end() && o->is_array())
            n += static_cast<int>(o->size());
        if (auto l = layer.find("layers"); l != layer.end()) n += CountObjects(*l);
    }
    return n;
}

struct LevelChoice {
    std::string name;
    fs::path replay;
    int objects = -1;
};

// Levels keep being added, so the choice is made from what is on disk now.
LevelChoice MostPopulatedLevel() {
    LevelChoice best;
    fs::path dir = fs::path(BALLRUN_SOURCE_DIR) / "content" / "levels";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (e.path().extension() != ".tmj") continue;
        fs::path replay = e.path();
        replay.replace_extension(".replay");
        if (!fs::exists(replay)) continue;
        std::ifstream in(e.path());
        auto map = nlohmann::json::parse(in, nullptr, false);
        if (map.is_discarded() || !map.is_object()) continue;
        int objects = CountObjects(map.value("layers", nlohmann::json()));
        std::string name = e.path().stem().string();
        if (objects > best.objects || (objects == best.objects && name < best.name))
            best = {name, replay, objects};
    }
    return best;
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The game as GameApp boots it headless, with the run's progress in a folder of its own.
class HeadlessGame {
  public:
    HeadlessGame(const LevelChoice& level, const fs::path& dataDir) {
        using namespace engine::platform;
        engine::Random::InitState(1);
        engine::Settings::Open(dataDir);
        DesktopServicesDef services;
        services.dataDir = dataDir;
        m_services = std::make_unique<DesktopServices>(services);
        m_services->Install();

        engine::Resources::SetRoot(BALLRUN_RESOURCES_DIR);
        ballrun::RegisterGameComponents();
        ballrun::LevelManager::s_testLevel = ballrun::LevelManager::TestLevel{level.name, ""};

        m_engine = std::make_unique<engine::Engine>();
        engine::InputSystem* inputSystem = ballrun::AddGameSystems(*m_engine, {});
        m_replayOk = inputSystem->StartReplayFile(level.replay.string(), &m_error);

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
    // Why the level did not start; a level missing from the built bundle names itself here.
    std::string error() const {
        return m_error.empty() ? ballrun::LevelManager::s_loadError : m_error;
    }
    bool ready() const { return m_ready; }
    bool finished() const { return ballrun::LevelStats::completes > 0; }
    int64_t frames() const { return m_frames; }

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
    engine::Subscription m_readySub;
    bool m_replayOk = false;
    bool m_ready = false;
    std::string m_error;
    int64_t m_frames = 0;
};

// A game booted and played up to its ready moment, with the time that took.
struct Started {
    std::unique_ptr<HeadlessGame> game;
    int64_t readyAt = -1;
    double seconds = 0.0;
};

Started StartLevel(const LevelChoice& level, const fs::path& dataDir) {
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    auto t0 = std::chrono::steady_clock::now();
    Started s;
    s.game = std::make_unique<HeadlessGame>(level, dataDir);
    HeadlessGame& g = *s.game;
    while (g.ok() && !g.ready() && !g.finished() && g.frames() < kMaxFrames)
        g.Frame();
    s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (g.ok() && g.ready() && !g.finished()) s.readyAt = g.frames();
    return s;
}

void BM_HeadlessLevelPlay(benchmark::State& state) {
    const LevelChoice level = MostPopulatedLevel();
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
        Started s = StartLevel(level, dataDir);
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
        Started s = StartLevel(level, dataDir);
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
