#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/asset_bundle.h"
#include "engine/content/prefab_library.h"
#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/fake_analytics_sdk.h"
#include "engine/platform/services.h"
#include "engine/render/text_mesh_renderer.h"
#include "game/core/game_asset_manager.h"
#include "game/core/main_model.h"
#include "game/level/game_controller.h"
#include "game/level/level_manager.h"
#include "game/level/level_stats.h"
#include "game/level/object_level.h"
#include "tests/test_support.h"

namespace {

using ballrun::LevelManager;
using ballrun::MainModel;

// The least a level has: a ball and an exit.
const char* kMinimalMap = R"({"type": "map", "orientation": "orthogonal", "width": 2, "height": 2,
  "tilewidth": 32, "tileheight": 32, "infinite": false, "tilesets": [], "layers": [
  {"id": 1, "name": "level", "type": "objectgroup", "visible": true, "objects": [
    {"id": 1, "name": "ball", "type": "ball", "x": 8, "y": 8, "point": true, "visible": true},
    {"id": 2, "name": "home", "type": "Home", "x": 48, "y": 8, "point": true, "visible": true}]}]})";

class LevelManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Settings::DeleteAll();
        engine::platform::Services::ResetToFakes();
        MainModel::ResetForTests();
        ballrun::LevelStats::Reset();
        LevelManager::s_testLevel.reset();
        engine::SceneManager::CreateEmptyScene("Level");
        engine::PrefabLibrary::Put("ball", nlohmann::json::parse(R"({"name": "Ball"})"));
        engine::PrefabLibrary::Put("Home", nlohmann::json::parse(R"({"name": "Home"})"));
        auto* assets =
            engine::GameObject::Create("Services")->AddComponent<ballrun::GameAssetManager>();
        engine::AssetBundleDef def;
        for (const char* n :
             {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8", "d9", "r1", "x"})
            def.assets[std::string("level-") + n] = kMinimalMap;
        assets->m_bundleLevel =
            engine::AssetBundle::Parse(engine::AssetBundle::Write(def), nullptr);
    }
    void TearDown() override {
        engine::SceneManager::Shutdown();
        engine::PrefabLibrary::Clear();
        MainModel::ResetForTests();
        engine::Settings::DeleteAll();
    }
    LevelManager* Make(bool cache, int start = 0) {
        auto* m = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        m->m_loadFromCache = cache;
        m->m_levelStart = start;
        for (int i = 0; i < 10; ++i)
            m->m_levelsSortDefault.push_back("d" + std::to_string(i));
        return m;
    }
    engine::Engine eng;
};

TEST_F(LevelManagerTest, MapLevelsWrapOntoTheDefaultOrSharedRemoteOrder) {
    struct Case {
        int stored;  // "map-level": the last completed
        std::vector<std::string> remote;
        const char* played;
        int real;
    } cases[] = {
        {-1, {}, "d0", 0},
        {24, {}, "d6", 6},
        {10, {"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10", "r11"}, "r1", 1},
        {4, {"x"}, "d5", 5}};  // a short remote order falls back to the default
    for (const auto& c : cases) {
        SetUp();
        engine::Settings::SetInt("map-level", c.stored);
        MainModel::mapSortOrder = c.remote;
        Make(true);
        ballrun::GameController::Init();
        EXPECT_EQ(LevelManager::s_playedContent, c.played) << c.stored;
        EXPECT_EQ(MainModel::levelResult->realMapLevel, c.real);
        TearDown();
    }
}

// The finish advances the map level and the completion credits coins and keys: a kill between
// the two must leave either both stored or neither.
TEST_F(LevelManagerTest, TheEndOfALevelIsOneSave) {
    test_support::TempDir tmp;
    const auto file = tmp.path() / "settings.json";
    engine::Settings::Open(tmp.path());
    engine::Settings::SetInt("user-coin", 25);
    MainModel::LoadConfig("{}");
    Make(true);
    ballrun::GameController::Init();
    ballrun::GameController::UpdateCoin(3);
    ballrun::GameController::UpdateKeyTreasure(1);
    ballrun::GameController::Finish({0, 0, 0});
    auto onDisk = [&](const char* key) { return engine::SettingsStore(file).GetInt(key, -1); };
    EXPECT_EQ(onDisk("map-level"), -1) << "stored at the finish, before the coins";
    EXPECT_EQ(MainModel::GetMapLevel(), 1) << "the completion sees the advanced level";
    ballrun::GameController::CompleteLevel();
    EXPECT_EQ(onDisk("map-level"), 0);
    EXPECT_EQ(onDisk("user-coin"), 40);
    EXPECT_EQ(onDisk("key-quantity"), 1);
    EXPECT_EQ(MainModel::levelResult->mapLevel, 1);
    engine::Settings::Close();
}

// Test play reads the player's data, changes it in memory only, and names the level played
// everywhere: on the sign, in the result and in the reports.
TEST_F(LevelManagerTest, TestPlayNamesTheLevelPlayedAndStoresNothing) {
    test_support::TempDir tmp;
    const auto file = tmp.path() / "settings.json";
    {
        engine::SettingsStore player(file);
        player.SetInt("user-coin", 25);
        player.SetInt("map-level", 6);
        ASSERT_TRUE(player.Flush());
    }
    const std::string stored = test_support::ReadText(file);
    struct Case {
        LevelManager::TestLevel level;
        int mapLevel;
        const char* label;
    } cases[] = {{{"d3", ""}, 3, ""},
                 {{"x", ""}, 0, "x"},
                 {{"", (tmp.path() / "my-level.tmj").string()}, 0, "my-level"}};
    std::ofstream(tmp.path() / "my-level.tmj") << kMinimalMap;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        engine::Settings::Open(tmp.path());
        MainModel::LoadConfig("{}");
        LevelManager::s_testLevel = c.level;
        Make(false);
        ballrun::GameController::Init();
        EXPECT_EQ(MainModel::mapLevel, c.mapLevel);
        auto* sign = engine::GameObject::Create("sign");
        auto* text = sign->AddComponent<engine::TextMeshRenderer>();
        sign->AddComponent<ballrun::ObjectLevel>();
        eng.RunFrame(1.0 / 60);
        const std::string shown = *c.label ? c.label : std::to_string(c.mapLevel);
        EXPECT_EQ(text->text, "LEVEL " + shown);
        ballrun::GameController::UpdateCoin(2);
        ballrun::GameController::Finish({0, 0, 0});
        ballrun::GameController::CompleteLevel();
        EXPECT_EQ(MainModel::levelResult->mapLevel, c.mapLevel + 1);
        EXPECT_EQ(MainModel::levelResult->label, c.label) << "the home screen names it too";
        EXPECT_EQ(MainModel::totalCoin, 35) << "credited in memory";
        auto* analytics = dynamic_cast<engine::platform::FakeAnalyticsSdk*>(
            engine::platform::Services::Get().analytics);
        ASSERT_NE(analytics, nullptr);
        std::vector<std::string> reports;
        for (const auto& e : analytics->events)
            if (!e.parameters.empty())
                reports.push_back(e.name + " " +
                                  std::to_string(std::get<int64_t>(e.parameters[0].value)));
        EXPECT_EQ(reports,
                  (std::vector<std::string>{"LEVEL_START " + std::to_string(c.mapLevel),
                                            "COMPLETE_LEVEL " + std::to_string(c.mapLevel)}));
        engine::Settings::Close();
        EXPECT_EQ(test_support::ReadText(file), stored);
        TearDown();
    }
    LevelManager::s_testLevel.reset();
}

TEST_F(LevelManagerTest, NoContentQuitsTheLevelWithoutAResult) {
    engine::Settings::SetInt("map-level", 1000);  // wraps to a number no content has
    engine::LogCapture quiet;
    auto* m = Make(true);
    m->m_levelsSortDefault.clear();
    ballrun::GameController::Init();
    EXPECT_EQ(ballrun::LevelStats::quits, 1);
    EXPECT_FALSE(MainModel::levelResult.has_value());
}

}  // namespace
