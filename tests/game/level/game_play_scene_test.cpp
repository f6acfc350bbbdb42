#include <gtest/gtest.h>

#include <string>

#include "engine/anim/skeleton_graphic.h"
#include "engine/anim/skeleton_library.h"
#include "engine/anim/tween_manager.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/core/main_controller.h"
#include "game/core/main_model.h"
#include "game/level/game_controller.h"
#include "game/level/game_play_scene.h"
#include "tests/test_support.h"

namespace {

using ballrun::GameController;
using ballrun::GamePlayScene;
using ballrun::MainModel;
using engine::GameObject;
using test_support::ReadSource;

// The HUD's parts built in code around one GamePlayScene, with the shipped key effect.
class GamePlaySceneTest : public ::testing::Test {
  protected:
    GamePlaySceneTest() { eng.AddSystem(std::make_unique<engine::TweenManager>()); }
    void SetUp() override {
        engine::Time::Reset();
        MainModel::ResetForTests();
        MainModel::configLoaded = true;
        engine::Resources::Put("skeletons/effect-key.json",
                               ReadSource("content/skeletons/effect-key.json"));
        engine::SceneManager::CreateEmptyScene("Level");

        GameObject* canvas = GameObject::Create("canvas");
        canvas->SetActive(false);
        hud = canvas->AddComponent<GamePlayScene>();
        keyIcon = Child(canvas, "KeyIcon");
        keyText = Child(canvas, "KeyText")->AddComponent<engine::ui::Label>();
        GameObject* effect = Child(canvas, "KeyEffect");
        effect->AddComponent<engine::SkeletonGraphic>()->skeletonName = "effect-key";
        treasure = Child(canvas, "TreasureKeys");
        GameObject* keys = Child(treasure, "keys");
        for (int i = 0; i < 3; ++i)
            slots[i] = Child(keys, "slot")->AddComponent<engine::ui::Image>();
        GameObject* treasureEffect = Child(treasure, "effect");
        treasureEffect->SetActive(false);
        treasureEffect->AddComponent<engine::SkeletonGraphic>()->skeletonName = "effect-key";
        notice = Child(canvas, "NoVideo");
        notice->SetLocalPosition(engine::Vec2{0.0f, 20.0f});
        notice->SetActive(false);
        GameObject* bar = Child(canvas, "bar");
        slider = bar->AddComponent<engine::ui::Slider>();
        points = Child(canvas, "points")->AddComponent<engine::ui::Label>();

        hud->m_keyTarget = keyIcon;
        hud->m_textKey = keyText;
        hud->m_effectKey = effect->GetComponent<engine::SkeletonGraphic>();
        hud->m_objectTreasureKeys = treasure;
        hud->m_spriteKeys = {"full", "empty"};
        hud->m_noVideoAds = notice;
        hud->m_sliderPoint = slider;
        hud->m_textPoint = points;
        canvas->SetActive(true);
        readyPlays = 0;
        subs += GameController::readyPlayEvent.Subscribe([this] { ++readyPlays; });
        hud->InitUI(3);
    }
    void TearDown() override {
        subs.clear();
        engine::SceneManager::Shutdown();
        engine::Time::Reset();
        MainModel::ResetForTests();
        engine::SkeletonLibrary::Clear();
        engine::Resources::ClearPut();
    }
    static GameObject* Child(GameObject* parent, const char* name) {
        GameObject* o = GameObject::Create(name);
        o->SetParent(parent, false);
        return o;
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            eng.RunFrame(1.0 / 60);
    }
    bool EffectShown() const { return hud->m_effectKey->gameObject()->activeSelf(); }

    engine::Engine eng;
    GamePlayScene* hud = nullptr;
    GameObject* keyIcon = nullptr;
    engine::ui::Label* keyText = nullptr;
    GameObject* treasure = nullptr;
    engine::ui::Image* slots[3] = {};
    GameObject* notice = nullptr;
    engine::ui::Slider* slider = nullptr;
    engine::ui::Label* points = nullptr;
    engine::Subscriptions subs;
    int readyPlays = 0;
};

TEST_F(GamePlaySceneTest, DoorKeysShowAfterTheirEffectAndDropTheCountWhenUsed) {
    EXPECT_FALSE(keyIcon->activeSelf());
    GameController::keyPickupEvent.Raise(1);
    EXPECT_TRUE(EffectShown());
    EXPECT_FALSE(keyIcon->activeSelf()) << "the icon waits for the effect";
    Run(0.7f);
    EXPECT_FALSE(EffectShown());
    EXPECT_TRUE(keyIcon->activeSelf());
    EXPECT_FALSE(keyText->gameObject()->activeSelf()) << "one key shows no count";

    GameController::keyPickupEvent.Raise(2);
    EXPECT_TRUE(EffectShown());
    Run(0.7f);
    EXPECT_TRUE(keyIcon->activeSelf());
    EXPECT_TRUE(keyText->gameObject()->activeSelf());
    EXPECT_EQ(keyText->m_text, "X2");

    GameController::keyPickupEvent.Raise(1);  // one used
    EXPECT_FALSE(EffectShown());
    EXPECT_TRUE(keyIcon->activeSelf());
    EXPECT_FALSE(keyText->gameObject()->activeSelf());
    GameController::keyPickupEvent.Raise(0);
    EXPECT_FALSE(keyIcon->activeSelf());
}

TEST_F(GamePlaySceneTest, TreasureKeysFillTheirSlotsAndLightTheLastFilledOne) {
    struct Case {
        int value;
        const char* pictures[3];
        int lit;  // slot that holds the effect, -1: none shown
    };
    const Case cases[] = {{2, {"full", "full", "empty"}, 1},
                          {0, {"empty", "empty", "empty"}, -1},
                          {5, {"full", "full", "full"}, 2}};
    GameObject* effect = treasure->FindChild("effect");
    for (const Case& c : cases) {
        GameController::updateTreasureKeyEvent.Raise(c.value);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(slots[i]->m_sprite, c.pictures[i]) << c.value << " slot " << i;
        if (c.lit >= 0) {
            EXPECT_TRUE(effect->activeSelf()) << c.value;
            EXPECT_EQ(effect->parent(), slots[c.lit]->gameObject()) << c.value;
        }
        Run(0.7f);
        EXPECT_FALSE(effect->activeSelf()) << c.value << ": the effect hides when done";
    }
}

TEST_F(GamePlaySceneTest, ASecondNoVideoNoticeRestartsFromTheTop) {
    ballrun::MainController::noVideoRewardEvent.Raise();
    EXPECT_TRUE(notice->activeSelf());
    Run(0.6f);
    EXPECT_NEAR(notice->localPosition().y, -380.0f, 1.0f);
    Run(0.5f);
    ballrun::MainController::noVideoRewardEvent.Raise();
    EXPECT_FLOAT_EQ(notice->localPosition().y, 20.0f);
    Run(2.8f);
    EXPECT_TRUE(notice->activeSelf()) << "the first run's hiding was cancelled";
    Run(0.4f);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_NEAR(notice->localPosition().y, 20.0f, 0.5f);
}

// The pause panel stops game time and may be what asked for the video.
TEST_F(GamePlaySceneTest, TheNoVideoNoticeSlidesWhileTheGameIsPaused) {
    engine::Time::SetTimeScale(0.0f);
    ballrun::MainController::noVideoRewardEvent.Raise();
    Run(0.6f);
    EXPECT_NEAR(notice->localPosition().y, -380.0f, 1.0f);
    Run(3.0f);
    EXPECT_FALSE(notice->activeSelf());
}

TEST_F(GamePlaySceneTest, ProgressCountsStarsUpAndBossHealthDown) {
    GameController::updatePointEvent.Raise(1);  // two of three taken
    Run(0.6f);
    EXPECT_EQ(points->m_text, "2/3");
    EXPECT_NEAR(slider->value(), 2.0f / 3.0f, 1e-4);

    hud->InitUI(100);
    GameController::activeBossEvent.Raise("boss-1", false);
    GameController::updatePointEvent.Raise(70);  // hits worth 30
    Run(0.6f);
    EXPECT_EQ(points->m_text, "70/100");
    EXPECT_NEAR(slider->value(), 0.7f, 1e-4);
}

TEST_F(GamePlaySceneTest, ABossLevelWaitsForTheItemsPanelOnlyWhenThereIsOne) {
    GameController::activeBossEvent.Raise("boss-1", true);
    EXPECT_EQ(readyPlays, 1) << "no panel in the content: play starts";

    GameObject* panel = GameObject::Create("PanelBoostItems");
    panel->SetActive(false);
    hud->m_panelBoostItems = panel->AddComponent<ballrun::PanelBoostItems>();
    GameController::activeBossEvent.Raise("boss-1", true);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(readyPlays, 1) << "the panel's closing starts play";
}

}  // namespace
