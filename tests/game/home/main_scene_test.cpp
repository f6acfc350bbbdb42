/*
 * Checks the behaviour of a MainScene assembled in code: the iris into the level, key slots, coin
 * and heart counters, boss progress, the lucky spin countdown, the no-video notice, popup requests
 * and the video buttons. Values in MainModel and Settings go in before Make, which wires the
 * parts, wakes the screen and plays its first frame; button calls and MainController events then
 * drive it while Frames and Seconds pass the time. One test needs no screen and calls the static
 * countdown functions directly. SetUp and TearDown reset the static state the tests share, and
 * some tests call them again to start afresh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/tween_manager.h"
#include "engine/content/asset_bundle.h"
#include "engine/content/content_scene_loader.h"
#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/fake_ads_sdk.h"
#include "engine/platform/fake_analytics_sdk.h"
#include "engine/platform/platform_files.h"
#include "engine/platform/services.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/core/game_asset_manager.h"
#include "game/core/game_constant.h"
#include "game/core/main_controller.h"
#include "game/core/main_model.h"
#include "game/home/main_scene.h"
#include "game/services/ads_manager.h"
#include "tests/test_support.h"

namespace {

using ballrun::GameConstant;
using ballrun::MainController;
using ballrun::MainModel;
using ballrun::MainScene;
using engine::GameObject;
using engine::Settings;

// The home screen's parts built in code around one MainScene, next to a content manager
// whose level-scene bundle holds an empty "Level".
class MainSceneTest : public ::testing::Test {
  protected:
    MainSceneTest() { eng.AddSystem(std::make_unique<engine::TweenManager>()); }
    void SetUp() override {
        engine::Time::Reset();
        // Settings live in a temporary folder, so stored countdown times and map levels come from
        // the test itself.
        Settings::Open(tmp.path());
        engine::platform::Services::ResetToFakes();
        MainModel::ResetForTests();
        // Without this the screen draws nothing and subscribes to nothing, as the last test shows.
        // It must follow ResetForTests.
        MainModel::configLoaded = true;
        engine::SceneManager::AddLoader(std::make_shared<engine::ContentSceneLoader>());
        engine::SceneManager::CreateEmptyScene("Home");
        assets = GameObject::Create("Services")->AddComponent<ballrun::GameAssetManager>();
        engine::AssetBundleDef level;
        level.sceneBundle = true;
        // The path listed here must match the key of the asset below, which holds the scene's
        // content.
        level.scenePaths = {"scenes/Level.json"};
        level.assets["scenes/Level.json"] = R"({"objects": []})";
        // The bundle is written and read back in memory, so Play can open a real "Level" scene
        // with no bundle file on disk.
        assets->m_bundleSceneLevel =
            engine::AssetBundle::LoadFromMemory(engine::AssetBundle::Write(level));
    }
    void TearDown() override {
        // Scenes go first, while the bundles and settings their objects work with are still open.
        engine::SceneManager::Shutdown();
        engine::AssetBundle::UnloadAll();
        Settings::Close();
        MainModel::ResetForTests();
        engine::Time::Reset();
    }
    static GameObject* Child(GameObject* parent, const char* name) {
        GameObject* o = GameObject::Create(name);
        o->SetParent(parent, false);
        return o;
    }
    template <class T>
    static T* Part(GameObject* parent, const char* name) {
        return Child(parent, name)->AddComponent<T>();
    }
    // Builds the screen; it wakes at once and draws itself on the first frame.
    void Make(int keySlots = 3) {
        GameObject* canvas = GameObject::Create("canvas");
        // The canvas stays inactive while it is put together. MainScene would otherwise wake as
        // soon as it is added, before its fields point at any parts.
        canvas->SetActive(false);
        home = canvas->AddComponent<MainScene>();
        mask = Child(canvas, "mask");
        hole = Part<engine::ui::RectTransform>(mask, "hole");
        mask->SetActive(false);
        panel = Child(canvas, "panel");
        coins = Part<engine::ui::Label>(panel, "coins");
        hearts = Part<engine::ui::Label>(panel, "hearts");
        // The caption has a frame of its own because the screen hides the caption's parent before
        // the first level; directly under the panel, that would hide the whole panel.
        GameObject* frame = Child(panel, "frame");
        caption = Part<engine::ui::Label>(frame, "caption");
        spin = Part<engine::ui::Label>(panel, "spin");
        bar = Part<engine::ui::Slider>(panel, "bar");
        boss = Part<engine::ui::Image>(panel, "boss");
        keys = Child(panel, "keys");
        for (int i = 0; i < keySlots; ++i)
            Part<engine::ui::Image>(keys, "slot");
        decor = Child(panel, "decor");
        notice = Child(canvas, "notice");
        // The notice's resting place. It slides 400 down from here to -380 and must come back to
        // exactly 20.
        notice->SetLocalPosition(engine::Vec2{0.0f, 20.0f});
        notice->SetActive(false);

        home->m_maskObject = mask;
        home->m_mask = hole;
        home->m_mainPanel = panel;
        home->m_textCoin = coins;
        home->m_textHeart = hearts;
        home->m_textLevel = caption;
        home->m_textTimeLuckySpin = spin;
        home->m_levelProgress = bar;
        home->m_bossAvatar = boss;
        // The first picture is the fallback for a boss name that matches none of the others.
        home->m_spriteBoss = {"icon-boss", "boss-a", "boss-b"};
        home->m_objectKeys = keys;
        home->m_spriteKeys = {"full", "empty"};
        home->m_noVideoAds = notice;
        home->m_buttonDecor = decor;
        // This wakes MainScene, so the fields have to be set by now, and the frame after it does
        // the first drawing.
        canvas->SetActive(true);
        Frames(1);
        // The bundles are given here; the manager's own loading would find no resources.
        assets->StopAllRoutines();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            eng.RunFrame(1.0 / 60);
    }
    // Rounds to whole frames: 0.55 s is 33 frames and 0.45 s is 27. Rounding keeps float error
    // from dropping a frame.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }
    // Counts how often "Level" appears in the scene history, so a level opened twice shows as 2
    // even though the active scene looks the same.
    int LevelLoads() const {
        const auto& h = engine::SceneManager::history();
        return static_cast<int>(std::count(h.begin(), h.end(), "Level"));
    }

    // Declared first and so destroyed last: the folder is still there when the engine goes.
    test_support::TempDir tmp;
    engine::Engine eng;
    ballrun::GameAssetManager* assets = nullptr;
    MainScene* home = nullptr;
    GameObject* mask = nullptr;
    engine::ui::RectTransform* hole = nullptr;
    GameObject* panel = nullptr;
    engine::ui::Label* coins = nullptr;
    engine::ui::Label* hearts = nullptr;
    engine::ui::Label* caption = nullptr;
    engine::ui::Label* spin = nullptr;
    engine::ui::Slider* bar = nullptr;
    engine::ui::Image* boss = nullptr;
    GameObject* keys = nullptr;
    GameObject* decor = nullptr;
    GameObject* notice = nullptr;
};

// The opening shrinks from 3000 to 500 within 0.85 s, then stays at 500 for half a second before
// the scene changes. The checks at 0.85 s and 1.3 s lie on either side of that wait, and the level
// opens by about 1.9 s.
TEST_F(MainSceneTest, PlayRunsTheIrisOnceAndOpensTheLevelOnce) {
    Make();
    home->PlayOnclick();
    EXPECT_TRUE(mask->activeSelf());
    EXPECT_EQ(hole->m_sizeDelta.x, 3000.0f);
    Seconds(0.4f);
    // The tap falls in the middle of the closing. If it started a second run, the level would be
    // loaded twice and the count below would be 2.
    home->PlayOnclick();  // a second tap while the iris closes
    Seconds(0.45f);
    EXPECT_EQ(hole->m_sizeDelta.x, 500.0f);
    EXPECT_EQ(hole->m_sizeDelta.y, 500.0f);
    Seconds(0.45f);
    EXPECT_EQ(hole->m_sizeDelta.x, 500.0f) << "the iris holds half a second";
    EXPECT_EQ(LevelLoads(), 0);
    Seconds(0.6f);
    Frames(3);
    EXPECT_EQ(LevelLoads(), 1);
    EXPECT_EQ(engine::SceneManager::activeScene()->name(), "Level");
    EXPECT_EQ(MainController::SubscriberCount(), 0u) << "the home screen left no handler";
}

// Slots fill from the first one on, and keys beyond the number of slots change nothing: 5 keys
// light the same 3 slots as 3 would.
TEST_F(MainSceneTest, KeySlotsShowTheHeldTreasureKeys) {
    struct Case {
        int keys;
        int slots;
        std::vector<bool> shown;
    } cases[] = {
        {0, 3, {false, false, false}},
        {2, 3, {true, true, false}},
        {5, 3, {true, true, true}},
    };
    for (const auto& c : cases) {
        // The framework has already called SetUp, so each case tears down before setting up again.
        // That leaves one open setup for the framework's own TearDown.
        TearDown();
        SetUp();
        MainModel::keyQuantity = c.keys;
        Make(c.slots);
        EXPECT_EQ(home->keySlots(), c.shown) << c.keys << " keys";
    }
    // Works on the screen of the last case, which holds 5 keys; 5 - 4 leaves 1. The event alone
    // must redraw the slots, as no frame runs in between.
    MainController::UpdateKeyTreasure(-4);
    EXPECT_EQ(home->keySlots(), (std::vector<bool>{true, false, false}));
}

// Coins run up and hearts jump. From 250 to 1250 the counter is somewhere strictly between after
// 0.5 s and exact after 1.05 s, with a comma between the thousands; the hearts read 5 with no
// frame played.
TEST_F(MainSceneTest, TheCoinCounterRunsToANewTotalInOneSecond) {
    MainModel::totalCoin = 250;
    MainModel::totalHeart = 3;
    Make();
    EXPECT_EQ(coins->text(), "250");
    EXPECT_EQ(hearts->text(), "3");
    MainController::UpdateCoin(1000);
    Seconds(0.5f);
    EXPECT_GT(home->m_currentCoins, 250);
    EXPECT_LT(home->m_currentCoins, 1250);
    Seconds(0.55f);
    EXPECT_EQ(home->m_currentCoins, 1250);
    EXPECT_EQ(coins->text(), "1,250");
    MainController::UpdateHeart(2);
    EXPECT_EQ(hearts->text(), "5");
}

// The bar measures the levels between two bosses. Bosses at 4 and 10 leave 5 levels between them;
// at map level 7 two of those are done, 2 / 5 = 0.4, and the bar starts from the step before, 1 /
// 5 = 0.2.
TEST_F(MainSceneTest, BossProgressStepsForwardIntoTheCurrentLevel) {
    MainModel::nexMapBoss = 10;
    MainModel::lastMapBoss = 4;
    MainModel::nextBossName = "boss-b";
    Settings::SetInt(GameConstant::PLAYER_PREF_MAP_LEVEL, 6);  // map level 7
    Make();
    // Make has already played a frame, so the bar may have left 0.2 by a little; hence the wider
    // tolerance than for the end value.
    EXPECT_NEAR(home->bossProgress(), 0.2f, 0.02f);
    Seconds(0.55f);
    EXPECT_NEAR(home->bossProgress(), 0.4f, 1e-4f);
    EXPECT_EQ(boss->m_sprite, "boss-b");
    EXPECT_EQ(caption->text(), "Level 6");

    MainModel::nexMapBoss = -1;
    MainModel::nextBossName = "boss-unknown";
    home->InitBossInfo(7);
    EXPECT_EQ(home->bossProgress(), 0.0f) << "no boss ahead";
    EXPECT_EQ(boss->m_sprite, "icon-boss") << "the first picture stands in";

    // Two boss levels in a row leave no level between them to count.
    MainModel::nexMapBoss = 5;
    // Bosses at 4 and 5 make the count of levels between them 5 - 4 - 1 = 0, which can't be
    // divided by. The bar has to end up full instead.
    MainModel::lastMapBoss = 4;
    home->InitBossInfo(5);
    Seconds(0.6f);
    EXPECT_EQ(home->bossProgress(), 1.0f);
}

// With no level played there is no number to show, so the caption's frame is hidden as well as its
// text.
TEST_F(MainSceneTest, TheFirstHomeScreenShowsNoCaptionBeforeAnyLevel) {
    Make();
    EXPECT_FALSE(caption->gameObject()->parent()->activeSelf());
    EXPECT_TRUE(MainModel::firstTime);
}

// With nothing stored, the first screen starts a countdown of 12 * 3600 = 43200 s and saves both
// its start, in Unix seconds, and its length, so that a later launch can pick it up.
TEST_F(MainSceneTest, TheSpinCountdownStartsAtTwelveHoursAndCountsDown) {
    Make();
    EXPECT_EQ(home->spinCountdown(), "12:00:00");
    Seconds(1.0f);
    // Sixty steps of 1/60 may add up to slightly less than a second; one more frame puts the time
    // clearly past it.
    Frames(1);
    EXPECT_EQ(home->spinCountdown(), "11:59:59");
    const double start =
        std::stod(Settings::GetString(GameConstant::PLAYER_PREF_LUCKY_SPIN_START_TIME));
    EXPECT_NEAR(start, engine::platform::UnixTimeNow(), 5.0);
    EXPECT_EQ(Settings::GetString(GameConstant::PLAYER_PREF_LUCKY_SPIN_COUNTDOWN_TIME), "43200");
}

// The stored start time carries the countdown across launches. A start 3600 s ago with no stored
// length falls back to twelve hours, which leaves eleven.
TEST_F(MainSceneTest, TheCountdownSurvivesARestartAndPaysOneSpinAtZero) {
    const double now = engine::platform::UnixTimeNow();
    Settings::SetString(GameConstant::PLAYER_PREF_LUCKY_SPIN_START_TIME,
                        MainScene::FormatStoredNumber(now - 3600.0));
    Make();
    ASSERT_TRUE(home->spinCountdown().has_value());
    // Real time passes between taking "now" and drawing the label, so the second may already have
    // turned.
    EXPECT_TRUE(*home->spinCountdown() == "11:00:00" || *home->spinCountdown() == "10:59:59")
        << *home->spinCountdown();

    TearDown();
    SetUp();
    // 43199.5 of the 43200 seconds are gone, so the countdown ends half a second into the test.
    Settings::SetString(GameConstant::PLAYER_PREF_LUCKY_SPIN_START_TIME,
                        MainScene::FormatStoredNumber(engine::platform::UnixTimeNow() - 43199.5));
    Make();
    int spinEvents = 0;
    auto sub = MainController::updateSpinEvent.Subscribe([&] { ++spinEvents; });
    Seconds(1.0f);
    Frames(2);
    EXPECT_EQ(MainModel::spinQuatity, 1);
    EXPECT_EQ(spinEvents, 1);
    EXPECT_FALSE(home->spinCountdown().has_value()) << "the label hides with a spin in hand";
    // Both stored values go when the spin is paid. If they stayed, the next launch would find an
    // expired countdown and pay again.
    EXPECT_FALSE(Settings::HasKey(GameConstant::PLAYER_PREF_LUCKY_SPIN_START_TIME));
    EXPECT_FALSE(Settings::HasKey(GameConstant::PLAYER_PREF_LUCKY_SPIN_COUNTDOWN_TIME));
    Seconds(2.0f);
    EXPECT_EQ(MainModel::spinQuatity, 1) << "paid once";

    // The next countdown starts when the spins run out again.
    MainController::UpdateSpin(-1);
    // Using up the last spin restarts the countdown at its full length, and the label is back
    // without waiting for a frame.
    EXPECT_EQ(home->spinCountdown(), "12:00:00");
}

TEST_F(MainSceneTest, AnotherSpinEventDuringTheCountdownDoesNotPayTwice) {
    // Leaves 1.5 s to run. The two events below change no spins but arrive while the countdown is
    // active; a second countdown started by either of them would pay again within the three
    // seconds.
    Settings::SetString(GameConstant::PLAYER_PREF_LUCKY_SPIN_START_TIME,
                        MainScene::FormatStoredNumber(engine::platform::UnixTimeNow() - 43198.5));
    Make();
    MainController::UpdateSpin(0);
    MainController::UpdateSpin(0);
    Seconds(3.0f);
    EXPECT_EQ(MainModel::spinQuatity, 1);
}

// The rules for stored values: a start that isn't wholly a number, or lies in the future, is
// replaced by now; a length that isn't a positive finite number becomes 43200. What remains is
// length - (now - start), so 3600 with a start 1000 s ago gives 2600. A start long past gives a
// negative remainder, which is not cut off at zero.
TEST(SpinCountdown, DamagedOrFutureStoredTimesNeverGiveEarlySpins) {
    const double now = 1'700'000'000.0;
    struct Case {
        const char* name;
        std::optional<std::string> start, length;
        double remaining, storedStart, storedLength;
    } cases[] = {
        {"nothing stored", std::nullopt, std::nullopt, 43200, now, 43200},
        {"an hour in", "1699996400", "43200", 39600, now - 3600, 43200},
        {"long past", "1600000000", "43200", 43200 - 100'000'000.0, 1600000000, 43200},
        {"start not a number", "soon", "43200", 43200, now, 43200},
        {"start with junk after", "1699996400x", std::nullopt, 43200, now, 43200},
        {"clock set back a day", "1700086400", "43200", 43200, now, 43200},
        {"length not a number", "1699996400", "twelve", 39600, now - 3600, 43200},
        {"length negative", "1699996400", "-10", 39600, now - 3600, 43200},
        {"length infinite", std::nullopt, "1e999", 43200, now, 43200},
        {"shorter length", "1699999000", "3600", 2600, now - 1000, 3600},
    };
    for (const auto& c : cases) {
        auto r = MainScene::ReadSpinCountdown(now, c.start, c.length);
        EXPECT_DOUBLE_EQ(r.start, c.storedStart) << c.name;
        EXPECT_DOUBLE_EQ(r.length, c.storedLength) << c.name;
        EXPECT_DOUBLE_EQ(r.remaining, c.remaining) << c.name;
    }
    EXPECT_EQ(MainScene::FormatCountdown(43200), "12:00:00");
    // Fractions are dropped, not rounded: 39599.4 s is 10 h, 59 min and 59.4 s.
    EXPECT_EQ(MainScene::FormatCountdown(39599.4), "10:59:59");
    EXPECT_EQ(MainScene::FormatCountdown(59), "00:00:59");
    // 90000 s is 25 hours, and the hours wrap at 24.
    EXPECT_EQ(MainScene::FormatCountdown(90000), "01:00:00") << "the hours of the day";
}

// The notice is down by 0.55 s, still down at 2.45 s, and by 3.15 s back at its start and inactive
// again.
TEST_F(MainSceneTest, TheNoVideoNoticeSlidesDownStaysAndGoesBack) {
    Make();
    MainController::ShowNoVideoReward();
    EXPECT_TRUE(notice->activeSelf());
    Seconds(0.55f);
    EXPECT_FLOAT_EQ(notice->localPosition().y, -380.0f);
    Seconds(1.9f);
    EXPECT_FLOAT_EQ(notice->localPosition().y, -380.0f) << "it stays two seconds";
    Seconds(0.7f);
    EXPECT_FLOAT_EQ(notice->localPosition().y, 20.0f);
    EXPECT_FALSE(notice->activeSelf());
}

TEST_F(MainSceneTest, PopupRequestsHideThePanelOnlyWhenSomethingWillShowThem) {
    Make();
    EXPECT_FALSE(decor->activeSelf()) << "the decoration button needs the remote switch";
    engine::LogCapture log;
    // Nothing listens to openPopupEvent yet. Hiding the panel now would leave the player with an
    // empty screen, so the request is logged and the panel stays.
    home->ShopOnclick();
    EXPECT_TRUE(panel->activeSelf()) << "no popup in the game yet: the screen stays usable";
    EXPECT_TRUE(log.Contains("requested"));
    home->EditThemeOnclick();
    EXPECT_TRUE(panel->activeSelf());

    std::vector<ballrun::PopupType> shown;
    // This listener stands in for the popup manager. Having it subscribed is what lets the next
    // requests hide the panel.
    auto popups = MainController::openPopupEvent.Subscribe(
        [&](ballrun::PopupType t, const std::any&) { shown.push_back(t); });
    home->DailyRewardOnclick();
    home->LuckySpinOnclick();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(shown, (std::vector<ballrun::PopupType>{ballrun::PopupType::DailyReward,
                                                      ballrun::PopupType::LuckySpin}));
    MainController::ShowMainUI();
    EXPECT_TRUE(panel->activeSelf());
}

// Runs the three video buttons with and without a video on offer. The analytics event is sent at
// the press in both cases, while the notice appears just when there is no video to show.
TEST_F(MainSceneTest, VideoButtonsNameTheirPlacementAndReportEvenWithoutAVideo) {
    auto* sdk = dynamic_cast<engine::platform::FakeAdsSdk*>(engine::platform::Services::Get().ads);
    auto* analytics = dynamic_cast<engine::platform::FakeAnalyticsSdk*>(
        engine::platform::Services::Get().analytics);
    ASSERT_TRUE(sdk && analytics);
    assets->gameObject()->AddComponent<ballrun::AdsManager>();
    Make();
    struct Case {
        void (*press)(MainScene&);
        const char* placement;
        const char* event;  // nullptr: none
    } cases[] = {
        {[](MainScene& m) { m.HeartAdsOnclick(); }, "ads-heart", "WATCH_AD_MENU_LIVE"},
        {[](MainScene& m) { m.CoinAdsOnclick(); }, "ads-coins-500", "WATCH_AD_MENU_COIN"},
        {[](MainScene& m) { m.SkipLevelOnclick(); }, "ads-skip-level", nullptr},
    };
    for (bool available : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.placement) + (available ? "" : ", no video"));
            sdk->rewardedVideoAvailable = available;
            // The fakes keep adding to their records, so they are cleared to let a case count its
            // own calls and events.
            sdk->calls.clear();
            analytics->events.clear();
            // The notice stays up for seconds but a case lasts two frames, so it is hidden by hand
            // before the next press.
            notice->SetActive(false);
            c.press(*home);
            const int shown = sdk->CallCount("ShowRewardedVideo");
            EXPECT_EQ(shown, available ? 1 : 0);
            if (available) {
                EXPECT_EQ(sdk->lastPlacement, c.placement);
            }
            EXPECT_EQ(notice->activeSelf(), !available) << "the no-video notice";
            EXPECT_EQ(analytics->Names(),
                      c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
            // The open video has to be closed before the next button asks for one.
            if (available) sdk->WatchRewardedVideo(false);  // closed early: nothing is paid
            Frames(2);
        }
    }
}

TEST_F(MainSceneTest, WithoutLoadedConfigurationTheScreenGoesBackToLoading) {
    // Overrides the value from SetUp and must come before Make, because the screen checks it as it
    // starts. It then takes no subscriptions at all, so later events can't reach a half-built
    // screen.
    MainModel::configLoaded = false;
    engine::LogCapture quiet;
    Make();
    EXPECT_EQ(MainController::SubscriberCount(), 0u);
    EXPECT_EQ(coins->text(), "") << "nothing drawn";
}

}  // namespace
