/*
 * Plays the treasure popup as a player would: keys are set, the popup is opened through
 * MainController, chests are tapped by their buttons, and the outcome is read back from MainModel,
 * the settings and the chests. A fake ad network stands behind the video button, so a test decides
 * whether a reward is paid. The model, settings, services and scene are shared static state, so
 * SetUp and TearDown clear them around each test. Frames must be run after opening or closing the
 * popup before the next step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/tween_manager.h"
#include "engine/content/object_builder.h"
#include "engine/content/prefab_library.h"
#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/fake_ads_sdk.h"
#include "engine/platform/fake_analytics_sdk.h"
#include "engine/platform/services.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/core/main_controller.h"
#include "game/core/main_model.h"
#include "game/game_components.h"
#include "game/home/popup_manager.h"
#include "game/home/popup_treasure.h"
#include "game/home/popup_treasure_item.h"
#include "game/services/ads_manager.h"
#include "tests/test_support.h"

namespace {

using ballrun::MainController;
using ballrun::MainModel;
using ballrun::PopupTreasure;
using ballrun::PopupType;
using engine::GameObject;

// The shipped popups over a fake ad network, with the shipped catalogue (premium skins 10 to
// 13) and the chests' own skeleton; the treasure popup is opened through the hub.
class TreasureTest : public ::testing::Test {
  protected:
    TreasureTest() { eng.AddSystem(std::make_unique<engine::TweenManager>()); }
    void SetUp() override {
        engine::Time::Reset();
        engine::Settings::DeleteAll();
        // The services get the addresses of this fixture's own fakes, so TearDown has to put the
        // defaults back before those members are destroyed.
        engine::platform::Services::Install({&sdk, nullptr, &analytics});
        ballrun::RegisterGameComponents();
        MainModel::ResetForTests();
        MainController::LoadConfig(test_support::ReadSource("content/catalogue/store.json"));
        engine::Random::InitState(7);
        // The prefabs have to be in the library before "Popups" is built from them. A failed
        // ASSERT in SetUp also keeps the test body from running, so the pointers set below are not
        // used while null.
        ASSERT_TRUE(test_support::PutShippedPrefabFolder("content/prefabs/main"));
        engine::SceneManager::CreateEmptyScene("Home");
        GameObject::Create("Services")->AddComponent<ballrun::AdsManager>();
        GameObject* popups = engine::ObjectBuilder::InstantiatePrefab("Popups", nullptr, {0, 0});
        ASSERT_NE(popups, nullptr);
        manager = popups->GetComponent<ballrun::PopupManager>();
        treasure = manager->m_treasure->GetComponent<PopupTreasure>();
        // The tests index chests 0 to 5 without a check, so six is a precondition for them.
        ASSERT_EQ(treasure->m_objectItems.size(), 6u);
    }
    void TearDown() override {
        engine::SceneManager::Shutdown();
        engine::PrefabLibrary::Clear();
        engine::platform::Services::ResetToFakes();
        engine::Settings::DeleteAll();
        MainModel::ResetForTests();
    }
    // Steps whole frames of 1/60 s; the added 0.5 rounds to the nearest count, so 0.5 s is 30
    // frames and a product just under a whole number does not lose one.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            eng.RunFrame(1.0 / 60);
    }
    // The keys must be set before the opening, since their count decides how the popup starts:
    // with 3 the back and get buttons are hidden, with 0 both show.
    void OpenPopup(int keys) {
        MainModel::keyQuantity = keys;
        MainController::OpenPopup(PopupType::Treasure);
        Run(0.5f);
    }
    // Taps the chest's own button, as the player does.
    void Tap(int chest) {
        treasure->m_objectItems[static_cast<size_t>(chest)]
            ->GetComponent<engine::ui::Button>()
            ->Press();
    }
    ballrun::PopupTreasureItem* Item(int chest) const {
        return treasure->m_objectItems[static_cast<size_t>(chest)]
            ->GetComponent<ballrun::PopupTreasureItem>();
    }
    bool Shown(const engine::Handle<GameObject>& o) const { return o->activeSelf(); }
    // Relies on wins being appended to unlockSkins: cutting off the first before.size() entries
    // leaves the new ones, so {3, 10, 12, 13} grown by 11 gives {11}. A skin won again is appended
    // as well and still counts.
    std::vector<int> SkinsWon(const std::vector<int>& before) const {
        std::vector<int> won = MainModel::unlockSkins;
        won.erase(won.begin(), won.begin() + static_cast<std::ptrdiff_t>(before.size()));
        return won;
    }

    test_support::ShippedResources resources;
    engine::Engine eng;
    engine::platform::FakeAdsSdk sdk;
    engine::platform::FakeAnalyticsSdk analytics;
    ballrun::PopupManager* manager = nullptr;
    PopupTreasure* treasure = nullptr;
};

TEST_F(TreasureTest, ThreeKeysOpenThreeChestsAndEachShowsWhatItPaid) {
    OpenPopup(3);
    EXPECT_FALSE(Shown(treasure->m_buttonBack));
    EXPECT_FALSE(Shown(treasure->m_buttonGet));
    // Three keys pay for chests 0 to 2; the taps on 3 to 5, and the second one on chest 0, find no
    // key and must not take the count below zero.
    for (int chest = 0; chest < 6; ++chest)
        Tap(chest);
    Tap(0);
    EXPECT_EQ(MainModel::keyQuantity, 0);
    EXPECT_TRUE(Shown(treasure->m_buttonBack));
    EXPECT_TRUE(Shown(treasure->m_buttonGet));
    Run(1.0f);  // the covers play "open"
    int coins = 0, hearts = 0, revealed = 0;
    for (int chest = 0; chest < 6; ++chest) {
        if (!Item(chest)->revealed()) continue;
        ++revealed;
        // The amount follows one leading character, which substr(1) drops before the digits are
        // read. Gifts with another icon add to neither sum.
        const std::string text = Item(chest)->m_text->text();
        const std::string& icon = Item(chest)->m_giftIcon->m_sprite;
        if (icon == "icon-coins") coins += std::stoi(text.substr(1));
        if (icon == "icon-heart" || icon == "icon-hearts") hearts += std::stoi(text.substr(1));
    }
    EXPECT_EQ(revealed, 3);
    EXPECT_EQ(MainModel::totalCoin, coins);
    EXPECT_EQ(MainModel::totalHeart, hearts);
    // The default of -1 tells a stored 0 from a setting that was not written.
    EXPECT_EQ(engine::Settings::GetInt("key-quantity", -1), 0);

    // Leaving loses what was not found; the next opening deals afresh, all chests closed.
    treasure->BackOnclick();
    Run(0.5f);
    OpenPopup(1);
    for (int chest = 0; chest < 6; ++chest)
        EXPECT_FALSE(Item(chest)->revealed()) << chest;
    EXPECT_EQ(treasure->m_gifts.size(), 6u);
    EXPECT_FALSE(Shown(treasure->m_buttonBack));
}

// Exactly one premium skin while any is missing: the deal and the opened chests.
TEST_F(TreasureTest, OnePremiumSkinAmongTheGiftsWhileTheCatalogueHasOneToGive) {
    struct Case {
        std::vector<int> owned;
        std::vector<int> prizes;  // the skins the prize may be
    } cases[] = {
        {{3}, {10, 11, 12, 13}},
        {{3, 10, 12, 13}, {11}},
        {{3, 10, 11, 12, 13}, {10}},  // all owned: the first again
    };
    for (const Case& c : cases) {
        // The same popup serves all the cases, so the owned skins are overwritten before each
        // opening deals again.
        MainModel::unlockSkins = c.owned;
        OpenPopup(6);
        EXPECT_EQ(std::count(treasure->m_gifts.begin(), treasure->m_gifts.end(),
                             PopupTreasure::kGiftSkin),
                  1);
        for (int chest = 0; chest < 6; ++chest)
            Tap(chest);
        const std::vector<int> won = SkinsWon(c.owned);
        ASSERT_EQ(won.size(), 1u);
        EXPECT_NE(std::find(c.prizes.begin(), c.prizes.end(), won[0]), c.prizes.end()) << won[0];
        EXPECT_EQ(won[0], treasure->m_skin);
        // Every gift found: no keys for a video.
        EXPECT_TRUE(Shown(treasure->m_buttonBack));
        EXPECT_FALSE(Shown(treasure->m_buttonGet));
        treasure->BackOnclick();
        Run(0.5f);
    }
    // An empty catalogue gives -1 for no skin, and a deal without a skin still has a gift for each
    // of the six chests.
    EXPECT_EQ(PopupTreasure::ChooseSkin(R"({"premium_skins": []})", {3}), -1);
    const std::vector<int> noSkin = PopupTreasure::DealGifts(6, false);
    EXPECT_EQ(std::count(noSkin.begin(), noSkin.end(), PopupTreasure::kGiftSkin), 0);
    EXPECT_EQ(noSkin.size(), 6u);
}

TEST_F(TreasureTest, MoreKeysThanChestsStillLeaveAWayOut) {
    OpenPopup(8);
    for (int chest = 0; chest < 6; ++chest)
        Tap(chest);
    // 8 - 6 = 2 keys stay unused. With no chest left to open, the back button must show although
    // keys remain.
    EXPECT_EQ(MainModel::keyQuantity, 2);
    EXPECT_TRUE(Shown(treasure->m_buttonBack));
    EXPECT_FALSE(Shown(treasure->m_buttonGet));
}

TEST_F(TreasureTest, ThreeKeysForAWatchedVideoAndTheBackControlStays) {
    OpenPopup(0);
    EXPECT_TRUE(Shown(treasure->m_buttonBack));
    EXPECT_TRUE(Shown(treasure->m_buttonGet));
    Tap(0);  // no key: only the click
    EXPECT_EQ(treasure->m_gifts.size(), 6u);
    GameObject* getKeys = treasure->m_buttonGet.get();
    getKeys->GetComponent<engine::ui::Button>()->Press();
    EXPECT_EQ(sdk.calls.back(), "ShowRewardedVideo:ads-get-key-treasure");
    // A video closed early pays nothing and leaves the button usable for a second try.
    sdk.WatchRewardedVideo(false);
    EXPECT_EQ(MainModel::keyQuantity, 0);
    getKeys->GetComponent<engine::ui::Button>()->Press();
    sdk.WatchRewardedVideo(true);
    EXPECT_EQ(MainModel::keyQuantity, 3);
    EXPECT_FALSE(Shown(treasure->m_buttonGet));
    EXPECT_TRUE(Shown(treasure->m_buttonBack)) << "once shown it stays";
    EXPECT_TRUE(treasure->m_imageKeys[0]->gameObject()->parent()->activeSelf());
    const auto names = analytics.Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "TREASURE_OPEN"), 1);
    // Two requests but one reward: the event counts the presses, not the keys paid.
    EXPECT_EQ(std::count(names.begin(), names.end(), "WATCH_AD_TREASURE_KEY"), 2);
}

TEST_F(TreasureTest, TheSameSeedDealsTheSameChests) {
    auto deal = [this] {
        // The seed is set before the opening, because the gifts are dealt then.
        engine::Random::InitState(42);
        OpenPopup(6);
        for (int chest = 5; chest >= 0; --chest)
            Tap(chest);
        Run(1.0f);
        std::string shown;
        // m_skin is left out of the text: the first run's skin is already owned in the second, so
        // the choice can differ.
        for (int chest = 0; chest < 6; ++chest)
            shown += Item(chest)->m_giftIcon->m_sprite + Item(chest)->m_text->text() + " ";
        treasure->BackOnclick();
        Run(0.5f);
        return shown;
    };
    const std::string first = deal();
    EXPECT_EQ(deal(), first);
}

}  // namespace
