#include "app/ballrun/game_app.h"
#include "app/ballrun/frame_pacer.h"
#include "app/ballrun/frame_timing.h"
#include "app/ballrun/game_systems.h"

#include "app/ballrun/simulated_ad_screen.h"
#include "app/ballrun/summary_ads.h"
#include "app/ballrun/summary_boss.h"
#include "app/ballrun/summary_bullets.h"
#include "app/ballrun/summary_home.h"
#include "app/ballrun/summary_result.h"
#include "app/ballrun/summary_run_end.h"
#include "app/ballrun/summary_store.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/anim/tween_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/content/content_scene_loader.h"
#include "engine/content/resources.h"
#include "engine/content/settings.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/desktop_ads_sdk.h"
#include "engine/platform/desktop_services.h"
#include "engine/platform/input_system.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/platform_system.h"
#include "engine/platform/services.h"
#include "engine/render/render_system.h"
#include "engine/ui/event_system.h"
#include "game/core/game_asset_manager.h"
#include "game/core/game_constant.h"
#include "game/core/main_controller.h"
#include "game/core/main_model.h"
#include "game/core/sound_manager.h"
#include "game/game_components.h"
#include "game/level/game_controller.h"
#include "game/level/input_controller.h"
#include "game/level/level_loader.h"
#include "game/level/level_manager.h"
#include "game/level/level_stats.h"
#include "game/objects/object_home.h"
#include "game/objects/object_springs.h"

namespace ballrun {
namespace {

// Headless, --until with no --frames stops waiting after this much game time (a frame is
// 1/60 s): far longer than any level, so only a run that can never end meets it.
constexpr int64_t kUntilLimitFrames = 20 * 60 * 60;
// ...or once nothing that could bring the condition was left for this long: longer than
// what runs by itself between a last press and a level's start (a rewarded video, the home
// screen's play transition, a scene load).
constexpr int64_t kUntilIdleFrames = 20 * 60;

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/ballrun";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/ballrun";
    return "ballrun-data";
}

}  // namespace

struct GameApp::LevelWatch {
    std::string sceneName;  // the level scene, once one was opened
    bool closed = false;    // the last level scene opened has closed
    int64_t leaked = -1;
    int64_t serviceHandlers = 0;
    bool captured = false;
    nlohmann::json snapshot;
    int64_t reachedAt = -1;  // frame the --until moment came
    engine::Subscriptions subs;
};

GameApp::GameApp(AppOptions options) : m_options(std::move(options)) {}

GameApp::~GameApp() {
    m_engine.reset();
    engine::Settings::Close();
    engine::platform::Services::ResetToFakes();
}

void GameApp::InstallServices(const std::string& dataDir) {
    using namespace engine::platform;
    DesktopServicesDef def;
    def.dataDir = dataDir;
    def.adsFill = ParseAdsFillMode(m_options.ads).value_or(AdsFillMode::Full);
    def.remoteConfigSource = m_options.remoteConfig;
    def.language = m_options.lang;
    def.platformKind = ParsePlatformKind(m_options.platform).value_or(PlatformKind::Desktop);
    def.openUrlsInBrowser = !m_options.headless;
    m_services = std::make_unique<DesktopServices>(def);
    m_services->Install();
}

bool GameApp::Boot() {
    engine::Random::InitState(m_options.seed);
    const std::string dataDir = m_options.dataDir.empty() ? DefaultDataDir() : m_options.dataDir;
    const bool testPlay = !m_options.level.empty() || !m_options.levelFile.empty();
    // Test play reads the player's data and keeps whatever it changes in memory.
    engine::Settings::Open(dataDir, testPlay ? engine::SettingsStore::Access::ReadOnly
                                             : engine::SettingsStore::Access::ReadWrite);
    InstallServices(dataDir);
    engine::Resources::SetRoot(m_options.resourcesDir.empty() ? BALLRUN_RESOURCES_DIR
                                                              : m_options.resourcesDir);
    RegisterGameComponents();
    if (testPlay)
        LevelManager::s_testLevel =
            LevelManager::TestLevel{m_options.level, m_options.levelFile, m_options.hearts};
    if (!m_options.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "No display found: running headless.\n");
        m_options.headless = true;
    }
    m_engine = std::make_unique<engine::Engine>();
    if (!AddSystems()) return false;
    SimulatedAdScreen::Create();
    m_level = std::make_unique<LevelWatch>();
    m_level->subs += engine::SceneManager::sceneLoaded.Subscribe([this](const std::string& name) {
        if (auto* scene = engine::SceneManager::activeScene();
            scene && scene->FindObjectOfType<LevelManager>(true)) {
            // A restart or a revive without a save point opens the level scene again.
            m_level->sceneName = name;
            m_level->closed = false;
            if (auto* input = m_engine->GetSystem<engine::InputSystem>())
                input->RecordSceneStart(name);
        }
    });
    m_level->subs += engine::SceneManager::sceneUnloaded.Subscribe([this](const std::string& name) {
        // The hubs and the events level objects share among themselves.
        const auto handlers = static_cast<int64_t>(GameController::SubscriberCount() +
                                                   MainController::SubscriberCount() +
                                                   ObjectHome::areaEvent.SubscriberCount() +
                                                   ObjectSprings::m_triggerEvent.SubscriberCount() +
                                                   InputController::jumpAction.SubscriberCount());
        if (name != m_level->sceneName || m_level->closed) {
            // What the services that outlive every scene hold, before the next scene is built.
            m_level->serviceHandlers = handlers;
            return;
        }
        m_level->closed = true;
        m_level->leaked = std::max(m_level->leaked, handlers - m_level->serviceHandlers);
    });
    engine::SceneManager::AddLoader(std::make_shared<engine::ContentSceneLoader>());
    if (!engine::SceneManager::LoadSceneNow(m_options.scene)) {
        engine::Log::Error("Cannot start: scene '", m_options.scene, "' is missing from ",
                           engine::Resources::root().string());
        return false;
    }
    return true;
}

bool GameApp::AddSystems() {
    GameSystemsDef systems;
    systems.headless = m_options.headless;
    systems.windowWidth = m_options.width;
    systems.windowHeight = m_options.height;
    systems.msaa = m_options.msaa;
    engine::InputSystem* inputSystem = AddGameSystems(*m_engine, systems);
    std::string error;
    if (!m_options.record.empty() && !inputSystem->StartRecording(m_options.record, &error))
        engine::Log::Error("Cannot record input: ", error);
    // A run without the presses it was asked to play would report on another run.
    if (!m_options.replay.empty() && !inputSystem->StartReplayFile(m_options.replay, &error)) {
        engine::Log::Error("Cannot start without the replay ", m_options.replay);
        return false;
    }
    return true;
}

void GameApp::TakeScreenshot() {
    m_screenshotTaken = true;
    std::string error;
    auto* renderer = m_engine->GetSystem<engine::RenderSystem>();
    if (!renderer || !renderer->Screenshot(m_options.screenshot, &error))
        engine::Log::Error("Cannot write the screenshot ", m_options.screenshot, ": ", error);
}

bool GameApp::UntilReached() const {
    if (m_options.until == "complete") return LevelStats::completes > 0;
    if (m_options.until == "fail") return LevelStats::fails > 0;
    if (m_options.until == "end")
        return LevelStats::completes + LevelStats::fails + LevelStats::quits > 0 || m_level->closed;
    return false;
}

bool GameApp::UntilCannotCome() const {
    if (auto* scene = engine::SceneManager::activeScene();
        !scene || scene->FindObjectOfType<LevelManager>(true))
        return false;  // a level is open: it may still end any way
    // Start-up opens a scene by itself (a level or the home screen).
    if (GameAssetManager::api && !GameAssetManager::api->ready()) return false;
    const auto* input = m_engine->GetSystem<engine::InputSystem>();
    // With no level open and no press to come, no level can open (the home screen's play
    // button wants a press); a level that closed already met --until end.
    if (!input || !input->replaying() || input->replayFinished()) return true;
    const std::string waiting = input->replay().waitingFor();
    return !waiting.empty() && !engine::SceneManager::HasScene(waiting);
}

void GameApp::WarnOfUnknownReplayScenes() {
    const auto* input = m_engine->GetSystem<engine::InputSystem>();
    if (!input || !input->replaying()) return;
    // Only now does the game know every scene: the bundled ones came with the bundles.
    for (const auto& after : input->replay().afterLines())
        if (!engine::SceneManager::HasScene(after.scene))
            engine::Log::Warn(m_options.replay, ":", after.line, ": 'after ", after.scene,
                              "': the game has no scene '", after.scene,
                              "', so the presses after it never play");
}

void GameApp::CaptureLevel() {
    nlohmann::json level;
    level["name"] = LevelManager::s_playedContent;
    if (MainModel::levelResult) {
        const auto& r = *MainModel::levelResult;
        level["levelResult"] = {{"isComplete", r.isComplete},
                                {"mapLevel", r.mapLevel},
                                {"realMapLevel", r.realMapLevel},
                                {"oldCoin", r.oldCoin},
                                {"coin", r.coin},
                                {"heart", r.heart}};
    } else {
        level["levelResult"] = nullptr;
    }
    level["health"] = MainModel::health;
    level["remainPoint"] = MainModel::remainPoint;
    level["levelCoin"] = MainModel::levelCoin;
    level["levelTreasureKeys"] = MainModel::levelTreasureKeys;
    nlohmann::json ball = nullptr;
    if (auto* scene = engine::SceneManager::activeScene())
        if (auto* b = scene->FindWithTag(GameConstant::TAG_PLAYER))
            ball = {b->position().x, b->position().y};
    level["ballPosition"] = ball;
    level["deaths"] = LevelStats::deaths;
    level["fails"] = LevelStats::fails;
    level["stars"] = LevelStats::stars;
    level["panels"] = LevelStats::panels;
    int homes = 0;
    if (auto* scene = engine::SceneManager::activeScene())
        homes = static_cast<int>(scene->FindObjectsOfType<ObjectHome>(true).size());
    level["homes"] = homes;
    level["frames"] = m_framesRun;
    level["boss"] = BossSummary();
    level["bullets"] = LiveBulletCount();
    m_level->snapshot = level;
    m_level->captured = true;
}

int GameApp::Run() {
    if (!Boot()) return ToExitCode(ExitStatus::CannotStart);
    // A map from disk that cannot be read fails now, however few frames the run was given.
    std::string unreadable;
    if (!m_options.levelFile.empty() &&
        !LevelLoader::CanReadFile(m_options.levelFile, &unreadable)) {
        LevelManager::s_playedContent = m_options.levelFile;
        LevelManager::s_loadError = unreadable;
        engine::Log::Error("The level cannot be loaded: ", unreadable);
        CaptureLevel();
        m_level->leaked = 0;  // nothing was opened
    }
    FramePacer pacer;  // a window's frames on a fixed schedule
    while (!m_engine->quitRequested() && unreadable.empty()) {
        if (m_options.frames >= 0 && m_framesRun >= m_options.frames) break;
        const FrameTiming timing = ChooseFrameTiming(
            m_options.headless, !m_options.record.empty(), !m_options.replay.empty(),
            m_options.headless ? 0 : engine::platform::Services::Get().platform->targetFrameRate());
        double dt = kFixedFrame;
        double elapsed = kFixedFrame;
        if (!m_options.headless)
            elapsed = pacer.Wait(std::chrono::duration_cast<FramePacer::Clock::duration>(
                std::chrono::duration<double>(timing.pace)));
        if (timing.fixedStep) {
            // A frame is exactly 1/60 s of game time whatever the wall clock does; work on
            // other threads (payload decryption) is waited for, so a run is repeatable.
            engine::MainThreadQueue::WaitForWork();
        } else {
            dt = elapsed > 0.0 ? std::min(0.1, elapsed) : kFixedFrame;
        }
        m_engine->RunFrame(dt);
        ++m_framesRun;
        // Headless, content that can never load ends the run: nobody is there to read the
        // message on the loading screen.
        if (m_options.headless && GameAssetManager::api &&
            !GameAssetManager::api->loadError().empty()) {
            m_contentFailed = true;
            break;
        }
        if (!m_replayScenesChecked && (!GameAssetManager::api || GameAssetManager::api->ready())) {
            m_replayScenesChecked = true;
            WarnOfUnknownReplayScenes();
        }
        if (!m_untilMet && UntilReached()) m_untilMet = true;
        // Headless, a run asked to wait for a condition always ends (a window has its player).
        if (!m_untilMet && m_options.headless && !m_options.until.empty() && m_options.frames < 0) {
            if (!UntilCannotCome())
                m_idleSince = -1;
            else if (m_idleSince < 0)
                m_idleSince = m_framesRun;
            if (m_idleSince >= 0 && m_framesRun - m_idleSince >= kUntilIdleFrames)
                m_untilGaveUp = "nothing left in the run could bring it";
            else if (m_framesRun >= kUntilLimitFrames)
                m_untilGaveUp = "20 minutes of game time went by";
            if (!m_untilGaveUp.empty()) break;
        }
        // A level that cannot be loaded ends the run as its --until moment would, at once.
        const bool loadFailed = !LevelManager::s_loadError.empty();
        if (!m_level->sceneName.empty() && m_level->reachedAt < 0 && (loadFailed || m_untilMet)) {
            CaptureLevel();
            m_level->reachedAt = m_framesRun;
            // The picture of that moment, HUD included, before the level scene goes.
            if (!m_options.screenshot.empty()) TakeScreenshot();
        }
        // After the moment, let the level scene close (a few frames) to count what it left.
        if (m_level->reachedAt >= 0 && (m_level->closed || m_framesRun - m_level->reachedAt > 30))
            break;
    }
    if (!m_level->sceneName.empty() && !m_level->captured) CaptureLevel();
    if (!m_options.screenshot.empty() && !m_screenshotTaken) TakeScreenshot();
    if (auto* input = m_engine->GetSystem<engine::InputSystem>()) input->StopRecording();
    ExitStatus status = ExitStatus::GoalReached;
    if (m_contentFailed)
        status = ExitStatus::ContentNotLoaded;
    else if (!LevelManager::s_loadError.empty())
        status = ExitStatus::LevelNotLoaded;
    else if (!m_options.until.empty() && !m_untilMet)
        status = ExitStatus::UntilNotMet;
    if (status == ExitStatus::UntilNotMet)
        engine::Log::Error("The run ended after ", m_framesRun, " frames without --until ",
                           m_options.until, " being met",
                           m_untilGaveUp.empty() ? "" : ": " + m_untilGaveUp);
    WriteSummary(status);
    SoundManager::OnApplicationQuit();  // saves the player data
    return ToExitCode(status);
}

void GameApp::WriteSummary(ExitStatus status) {
    if (m_options.summary.empty()) return;
    nlohmann::json s;
    s["frames"] = m_framesRun;
    s["scenes"] = engine::SceneManager::history();
    s["model"] = {
        {"currentSkin", MainModel::currentSkin},   {"unlockSkins", MainModel::unlockSkins},
        {"totalCoin", MainModel::totalCoin},       {"totalHeart", MainModel::totalHeart},
        {"nexMapBoss", MainModel::nexMapBoss},     {"lastMapBoss", MainModel::lastMapBoss},
        {"nextBossName", MainModel::nextBossName}, {"spinQuatity", MainModel::spinQuatity},
        {"keyQuantity", MainModel::keyQuantity},   {"subscription", MainModel::subscription},
        {"removeAds", MainModel::removeAds}};
    // What the file holds, which test play's in-memory data never reaches.
    s["storedMapLevel"] = engine::SettingsStore(engine::Settings::Store().file(),
                                                engine::SettingsStore::Access::ReadOnly)
                              .GetInt(GameConstant::PLAYER_PREF_MAP_LEVEL, -1);
    s["ads"] = AdsSummary();
    AddHomeSummary(s, *m_services, m_engine->GetSystem<engine::ui::EventSystem>());
    AddResultSummary(s);
    AddStoreSummary(s);
    if (m_level && m_level->captured) {
        nlohmann::json level = m_level->snapshot;
        level["leakedSubscribers"] =
            m_level->leaked < 0 ? nlohmann::json(nullptr) : nlohmann::json(m_level->leaked);
        if (!LevelManager::s_loadError.empty()) level["error"] = LevelManager::s_loadError;
        // Counted up to the end of the run, so a second completion would show.
        level["completeCalls"] = LevelStats::completes;
        s["level"] = level;
    }
    AddRunEndSummary(s, status, m_options.until, m_untilMet);
    std::string text = s.dump(2) + "\n";
    if (m_options.summary == "-") {
        std::cout << text;
    } else {
        std::ofstream out(m_options.summary);
        out << text;
    }
}

}  // namespace ballrun
