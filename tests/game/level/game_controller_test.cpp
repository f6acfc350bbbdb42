#include <gtest/gtest.h>

#include <climits>

#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/services.h"
#include "game/core/main_controller.h"
#include "game/core/main_model.h"
#include "game/level/game_controller.h"

namespace {

using ballrun::GameController;
using ballrun::MainModel;

class GameControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Settings::DeleteAll();
        engine::platform::Services::ResetToFakes();
        MainModel::ResetForTests();
        MainModel::LoadConfig("{}");  // only loaded player data is ever saved
        scene = engine::SceneManager::CreateEmptyScene("Level");
    }
    void TearDown() override {
        engine::SceneManager::Shutdown();
        MainModel::ResetForTests();
        engine::Settings::DeleteAll();
    }
    void Stars(int n) {
        for (int i = 0; i < n; ++i)
            scene->CreateObject("star")->SetTag("star");
    }
    engine::Engine eng;
    engine::Scene* scene = nullptr;
};

TEST_F(GameControllerTest, LevelReadyCountsStarsOrStartsABossLevelAtHundred) {
    struct Case {
        int stars, expected;
    } cases[] = {{0, 100}, {3, 3}};
    for (auto c : cases) {
        SetUp();
        Stars(c.stars);
        int init = -1, point = -1, loaded = 0;
        auto a = GameController::initUIEvent.Subscribe([&](int v) { init = v; });
        auto b = GameController::updatePointEvent.Subscribe([&](int v) { point = v; });
        auto d = GameController::levelLoadedEvent.Subscribe([&] { ++loaded; });
        GameController::LevelReady();
        EXPECT_EQ(init, c.expected);
        EXPECT_EQ(point, c.expected);
        EXPECT_EQ(loaded, 1);
        TearDown();
    }
    SetUp();
    Stars(3);
    GameController::LevelReady();
    for (int i = 0; i < 4; ++i)
        GameController::UpdatePoint(1);
    EXPECT_EQ(MainModel::remainPoint, -1);
}

TEST_F(GameControllerTest, HitsInOneFrameKillOnceAndDeadBallsIgnoreMore) {
    GameController::Init();
    std::vector<float> health;
    std::vector<bool> hurt;
    auto a = GameController::updateHealthEvent.Subscribe([&](float v) { health.push_back(v); });
    auto b = GameController::ballHurtEvent.Subscribe([&](bool d) { hurt.push_back(d); });
    GameController::UpdateHealth(-60);
    GameController::UpdateHealth(-60);
    GameController::UpdateHealth(-60);
    EXPECT_EQ(health, (std::vector<float>{0.4f, -0.2f}));
    EXPECT_EQ(hurt, (std::vector<bool>{false, true}));
    EXPECT_EQ(MainModel::health, -20);
}

TEST_F(GameControllerTest, DeathSpendsAHeartOrOpensTheRevivePanel) {
    GameController::Init();
    MainModel::totalHeart = 2;
    MainModel::savePoint = engine::Vec2{4, 2};
    MainModel::health = -5;
    std::optional<engine::Vec2> placed;
    int panel = -1;
    std::vector<bool> stops;
    auto a = GameController::loadSavePointEvent.Subscribe([&](const auto& p) { placed = p; });
    auto b = GameController::reviveEvent.Subscribe([&](int s) { panel = s; });
    auto c = GameController::stopPlayerEvent.Subscribe([&](bool f) { stops.push_back(f); });
    GameController::RestartLevel();
    EXPECT_EQ(MainModel::totalHeart, 1);
    EXPECT_EQ(engine::Settings::GetInt("user-heart"), 1);
    EXPECT_EQ(MainModel::health, 100);
    ASSERT_TRUE(placed.has_value());
    EXPECT_EQ(*placed, (engine::Vec2{4, 2}));
    EXPECT_EQ(panel, -1);
    EXPECT_EQ(stops, std::vector<bool>{false});

    MainModel::totalHeart = 0;
    GameController::RestartLevel();
    EXPECT_EQ(panel, 10);

    // Without a save point the level scene is loaded again from scratch.
    struct Loader : engine::SceneLoader {
        bool HasScene(std::string_view n) const override { return n == "Level"; }
        bool BuildScene(engine::Scene&, std::string_view, std::string*) override { return true; }
    };
    engine::SceneManager::AddLoader(std::make_shared<Loader>());
    MainModel::savePoint.reset();
    scene->CreateObject("marker");
    GameController::Rivive();
    eng.RunFrame(1.0 / 60);
    EXPECT_EQ(engine::SceneManager::activeScene()->Find("marker"), nullptr);
    EXPECT_EQ(engine::SceneManager::history().back(), "Level");
}

TEST_F(GameControllerTest, CompletionCreditsCoinsTimesFiveAndTreasureKeys) {
    MainModel::totalCoin = 50;
    MainModel::keyQuantity = 1;
    GameController::Init();
    for (int i = 0; i < 7; ++i)
        GameController::UpdateCoin(1);
    GameController::UpdateKeyTreasure(1);
    GameController::UpdateKeyTreasure(1);
    MainModel::SaveMapLevel(3);  // the loader's finish handler already advanced it
    GameController::CompleteLevel();
    ASSERT_TRUE(MainModel::levelResult.has_value());
    EXPECT_TRUE(MainModel::levelResult->isComplete);
    EXPECT_EQ(MainModel::levelResult->coin, 7);
    EXPECT_EQ(MainModel::levelResult->oldCoin, 50);
    EXPECT_EQ(MainModel::levelResult->mapLevel, 4);
    EXPECT_EQ(MainModel::totalCoin, 85);
    EXPECT_EQ(MainModel::keyQuantity, 3);
    EXPECT_EQ(engine::Settings::GetInt("user-coin"), 85);
}

// Totals near the 32-bit limit stop there when a level pays out, as do the level's counts.
TEST_F(GameControllerTest, APayoutNearTheLimitSaturates) {
    MainModel::totalCoin = INT_MAX - 3;
    MainModel::keyQuantity = INT_MAX - 1;
    GameController::Init();
    GameController::UpdateCoin(INT_MAX);
    GameController::UpdateCoin(1);
    GameController::UpdateKeyTreasure(5);
    EXPECT_EQ(MainModel::levelCoin, INT_MAX);
    EXPECT_EQ(MainModel::levelTreasureKeys, INT_MAX);
    GameController::CompleteLevel();
    EXPECT_EQ(MainModel::totalCoin, INT_MAX);
    EXPECT_EQ(MainModel::keyQuantity, INT_MAX);
    EXPECT_EQ(engine::Settings::GetInt("user-coin"), INT_MAX);
}

TEST_F(GameControllerTest, FailAndQuitCreditNothing) {
    MainModel::totalCoin = 50;
    GameController::Init();
    GameController::UpdateCoin(9);
    GameController::UpdateKeyTreasure(2);
    GameController::FailLevel();
    EXPECT_FALSE(MainModel::levelResult->isComplete);
    EXPECT_EQ(MainModel::levelResult->coin, 0);
    EXPECT_EQ(MainModel::totalCoin, 50);
    EXPECT_EQ(MainModel::keyQuantity, 0);
    GameController::QuitLevel();
    EXPECT_FALSE(MainModel::levelResult.has_value());
}

TEST_F(GameControllerTest, KeysBossAndWithoutSubscribers) {
    int keys = -1, actives = 0, points = -1;
    auto a = GameController::keyPickupEvent.Subscribe([&](int n) { keys = n; });
    auto b = GameController::keyActiveEvent.Subscribe(
        [&](const std::string&, engine::Vec2) { ++actives; });
    auto c = GameController::updatePointEvent.Subscribe([&](int p) { points = p; });
    GameController::Init();
    GameController::ActiveKey("red", {0, 0});
    EXPECT_EQ(actives, 0);
    GameController::PickupKey("red");
    EXPECT_EQ(keys, 1);
    GameController::ActiveKey("red", {0, 0});
    EXPECT_EQ(actives, 1);
    GameController::RemoveKey("red");
    EXPECT_EQ(keys, 0);
    MainModel::remainPoint = 100;
    GameController::ActiveBoss("boss-1", false);
    EXPECT_EQ(points, 100);
    a.reset();
    b.reset();
    c.reset();
    EXPECT_EQ(GameController::SubscriberCount(), 0u);
    GameController::Finish({1, 2, 0});
    GameController::ZoomCamera(1.5f, 1.0f);
}

}  // namespace
