#include "bench/headless_game.h"

#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/ballrun/game_systems.h"
#include "app/ballrun/simulated_ad_screen.h"
#include "engine/content/asset_bundle.h"
#include "engine/content/content_scene_loader.h"
#include "engine/content/resources.h"
#include "engine/content/settings.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/input_system.h"
#include "engine/platform/services.h"
#include "game/core/main_model.h"
#include "game/game_components.h"
#include "game/home/main_scene.h"
#include "game/level/game_controller.h"
#include "game/level/level_manager.h"
#include "game/level/level_stats.h"

namespace bench {
namespace fs = std::filesystem;

namespace {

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

}  // namespace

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
            best = {name, replay, objects, {}};
    }
    return best;
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

HeadlessGame::HeadlessGame(const LevelChoice& level, const fs::path& dataDir) {
    Boot(&level, dataDir);
}

HeadlessGame::HeadlessGame(const fs::path& dataDir) {
    Boot(nullptr, dataDir);
}

void HeadlessGame::Boot(const LevelChoice* level, const fs::path& dataDir) {
    using namespace engine::platform;
    engine::Random::InitState(1);
    engine::Settings::Open(dataDir);
    DesktopServicesDef services;
    services.dataDir = dataDir;
    m_services = std::make_unique<DesktopServices>(services);
    m_services->Install();

    engine::Resources::SetRoot(BALLRUN_RESOURCES_DIR);
    ballrun::RegisterGameComponents();
    if (level)
        ballrun::LevelManager::s_testLevel = ballrun::LevelManager::TestLevel{
            level->file.empty() ? level->name : "", level->file.string()};

    m_engine = std::make_unique<engine::Engine>();
    engine::InputSystem* inputSystem = ballrun::AddGameSystems(*m_engine, {});
    m_render = m_engine->GetSystem<engine::RenderSystem>();
    m_replayOk = !level || level->replay.empty() ||
                 inputSystem->StartReplayFile(level->replay.string(), &m_error);

    ballrun::SimulatedAdScreen::Create();
    m_readySub = ballrun::GameController::readyEvent.Subscribe([this] { m_ready = true; });
    engine::SceneManager::AddLoader(std::make_shared<engine::ContentSceneLoader>());
    if (!engine::SceneManager::LoadSceneNow("Loading")) m_error = "no Loading scene";
}

HeadlessGame::~HeadlessGame() {
    m_readySub = {};
    m_engine.reset();
    engine::Settings::Close();
    engine::platform::Services::ResetToFakes();
    engine::SceneManager::Shutdown();
    engine::AssetBundle::UnloadAll();
    engine::Time::Reset();
    ballrun::MainModel::ResetForTests();
    ballrun::LevelStats::Reset();
    ballrun::LevelManager::s_testLevel.reset();
    ballrun::LevelManager::s_loadError.clear();
}

std::string HeadlessGame::error() const {
    return m_error.empty() ? ballrun::LevelManager::s_loadError : m_error;
}

bool HeadlessGame::homeReady() const {
    engine::Scene* scene = engine::SceneManager::activeScene();
    auto* home = scene ? scene->FindObjectOfType<ballrun::MainScene>() : nullptr;
    return home && home->started();
}

bool HeadlessGame::finished() const {
    return ballrun::LevelStats::completes > 0;
}

void HeadlessGame::Frame() {
    engine::MainThreadQueue::WaitForWork();
    m_engine->RunFrame(kFrame);
    ++m_frames;
}

std::unique_ptr<HeadlessGame> StartLevel(const LevelChoice& level, const fs::path& dataDir) {
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    auto g = std::make_unique<HeadlessGame>(level, dataDir);
    while (g->ok() && !g->ready() && !g->finished() && g->frames() < kMaxFrames)
        g->Frame();
    return g;
}

}  // namespace bench
