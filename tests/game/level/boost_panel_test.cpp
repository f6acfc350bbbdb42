// The boost items panel over a fake ad network, built as the level scene holds it (hidden at
// start, two slots with a title, a buy button with its price and a video button): what a
// boss's offers show, buying for coins, getting for a video, and the end of the boost phase.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/tween_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/fake_ads_sdk.h"
#include "engine/platform/services.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/core/main_model.h"
#include "game/core/sound_manager.h"
#include "game/level/game_controller.h"
#include "game/level/panel_boost_items.h"
#include "game/level/player.h"
#include "game/services/ads_manager.h"
#include "tests/test_support.h"

namespace {

using namespace ballrun;
using engine::GameObject;

// The events, MainModel and the scene are static, while the fixture is one object per test. Some
// tests call SetUp and TearDown themselves to play several scenarios, so both must leave the
// object ready for another round.
class BoostPanelTest : public ::testing::Test {
  protected:
    BoostPanelTest() {
        eng.AddSystem(std::make_unique<engine::TweenManager>());
        eng.AddSystem(std::make_unique<engine::AudioSystem>());
    }
    void SetUp() override {
        engine::Time::Reset();
        engine::Settings::DeleteAll();
        engine::platform::Services::Install({&sdk});
        MainModel::ResetForTests();
        MainModel::LoadUserInfo();
        MainModel::showAdBanner = true;
        engine::SceneManager::CreateEmptyScene("Level");
        GameObject* services = GameObject::Create("Services");
        services->AddComponent<AdsManager>();
        services->AddComponent<SoundManager>()->m_clips = {"click"};

        GameObject* p = GameObject::Create("PanelBoostItems");
        p->SetActive(false);
        panel = p->AddComponent<PanelBoostItems>();
        panel->m_itemDamage = Slot(p, "Damage");
        panel->m_itemHealth = Slot(p, "Health");
        panel->Init();  // as the HUD does when it is created
        // The handlers capture `this`, so their subscriptions are kept in subs and must not
        // outlive the fixture.
        subs += GameController::useBoostItemEvent.Subscribe(
            [this](const AnyBoostItem& item) { used.push_back(item); });
        subs += GameController::boostItemEvent.Subscribe([this] { ++boostPhaseEnds; });
    }
    void TearDown() override {
        // Unsubscribing comes first, so nothing raised while the scene shuts down reaches the
        // handlers. The two records are emptied by hand because a second SetUp in the same test
        // reuses them.
        subs.clear();
        used.clear();
        boostPhaseEnds = 0;
        engine::SceneManager::Shutdown();
        engine::platform::Services::ResetToFakes();
        engine::Settings::DeleteAll();
        MainModel::ResetForTests();
        engine::Time::Reset();
    }
    // The helpers below find the parts by these names, the price at "button-buy/text", so the tree
    // and the paths have to change together.
    static GameObject* Slot(GameObject* panel, const char* name) {
        GameObject* slot = GameObject::Create(name, panel);
        GameObject::Create("title", slot)->AddComponent<engine::ui::Label>();
        GameObject* buy = GameObject::Create("button-buy", slot);
        buy->AddComponent<engine::ui::Button>();
        GameObject::Create("text", buy)->AddComponent<engine::ui::Label>();
        GameObject::Create("button-get", slot)->AddComponent<engine::ui::Button>();
        return slot;
    }
    // A boss's announcement as the HUD and the boss make it when the level is ready.
    void Offer(BoostDamageItem damage, BoostHealthItem health) {
        // One active offer is enough to open the panel, and it opens before the offers are
        // announced. Both are announced in any case: an inactive one still gets its title and
        // price, but its slot stays hidden.
        if (damage.active || health.active) panel->gameObject()->SetActive(true);
        GameController::ActiveBoostItem(damage);
        GameController::ActiveBoostItem(health);
    }
    // Frames of 1/60 s, rounded to the nearest count: 0.4 s is 24 frames and 0.6 s is 36, on
    // either side of the panel's half-second delay.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            eng.RunFrame(1.0 / 60);
    }
    GameObject* Part(GameObject* slot, const char* path) const { return slot->FindChild(path); }
    std::string Text(GameObject* slot, const char* path) const {
        return Part(slot, path)->GetComponent<engine::ui::Label>()->text();
    }
    bool Buyable(GameObject* slot) const {
        return Part(slot, "button-buy")->GetComponent<engine::ui::Button>()->interactable();
    }
    // Taking an item removes its buttons, so an active slot alone does not mean that the item can
    // still be had.
    bool Offered(GameObject* slot) const {
        return slot->activeSelf() && Part(slot, "button-buy")->activeSelf() &&
               Part(slot, "button-get")->activeSelf();
    }
    bool Shown() const { return panel->gameObject()->activeSelf(); }

    test_support::ShippedResources resources;
    engine::Engine eng;
    engine::platform::FakeAdsSdk sdk;
    PanelBoostItems* panel = nullptr;
    engine::Subscriptions subs;
    std::vector<AnyBoostItem> used;
    int boostPhaseEnds = 0;
};

TEST_F(BoostPanelTest, ShowsEachActiveOfferWithItsRatioAndPriceBuyableForThoseWithTheCoins) {
    struct Case {
        bool damageActive, healthActive;
        int coins;
    } cases[] = {{true, true, 200}, {true, false, 1500}, {false, true, 99}};
    // The coins sit around the prices: 200 buys only the damage item, 1500 is exactly enough for
    // health, and 99 is one short of 100. Titles, prices and buy buttons are checked for inactive
    // offers too.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.damageActive) + std::to_string(c.healthActive));
        SetUp();
        MainModel::totalCoin = c.coins;
        Offer({100, 2, c.damageActive}, {1500, 3, c.healthActive});
        GameObject* damage = panel->m_itemDamage.get();
        GameObject* health = panel->m_itemHealth.get();
        EXPECT_EQ(damage->activeSelf(), c.damageActive);
        EXPECT_EQ(health->activeSelf(), c.healthActive);
        EXPECT_EQ(Text(damage, "title"), "X2 DAMAGE");
        EXPECT_EQ(Text(health, "title"), "X3 HEALTH");
        EXPECT_EQ(Text(damage, "button-buy/text"), "100");
        EXPECT_EQ(Text(health, "button-buy/text"), "1,500");
        EXPECT_EQ(Buyable(damage), c.coins >= 100);
        EXPECT_EQ(Buyable(health), c.coins >= 1500);
        // Counts the offers shown, which is how many must be taken before the panel closes by
        // itself.
        EXPECT_EQ(panel->m_count, int(c.damageActive) + int(c.healthActive));
        EXPECT_TRUE(sdk.bannerVisible) << "the banner shows with the panel";
        TearDown();
    }
}

TEST_F(BoostPanelTest, BuyingNeedsTheItemsOwnPriceAndAnItemIsTakenOnce) {
    MainModel::totalCoin = 200;
    Offer({100, 2, true}, {300, 2, true});
    GameObject* damage = panel->m_itemDamage.get();
    GameObject* health = panel->m_itemHealth.get();
    panel->BuyItemHealthOnclick();
    EXPECT_EQ(MainModel::totalCoin, 200) << "300 is more than the player holds";
    EXPECT_TRUE(used.empty());
    panel->BuyItemDamageOnclick();
    EXPECT_EQ(MainModel::totalCoin, 100);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<BoostDamageItem>(used[0]));
    EXPECT_FALSE(Offered(damage)) << "its buttons are gone";
    EXPECT_TRUE(Offered(health));
    // Longer than the half second after which a finished panel closes, so a panel still open is
    // waiting for the health item.
    Run(1.0f);
    EXPECT_TRUE(Shown()) << "one shown item is still on offer";
    panel->CloseOnclick();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(sdk.bannerVisible);
    // Closing by hand ends the boost phase even with an item still on offer.
    EXPECT_EQ(boostPhaseEnds, 1);
    TearDown();

    // Enough for either when the offers came, not for both: the health button stays enabled
    // (it is not refreshed while the panel is open), but its price still counts.
    SetUp();
    MainModel::totalCoin = 350;
    Offer({100, 2, true}, {300, 2, true});
    panel->BuyItemDamageOnclick();
    EXPECT_EQ(MainModel::totalCoin, 250);
    EXPECT_TRUE(Buyable(panel->m_itemHealth.get()));
    panel->BuyItemHealthOnclick();
    // 350 - 100 = 250 falls short of 300, so the second purchase leaves the coins and `used` as
    // they were.
    EXPECT_EQ(MainModel::totalCoin, 250);
    EXPECT_EQ(used.size(), 1u);
}

TEST_F(BoostPanelTest, TakingEveryShownItemEndsTheBoostPhaseHalfASecondLater) {
    MainModel::totalCoin = 1000;
    // The health offer is inactive, so one purchase takes all that is shown.
    Offer({100, 2, true}, {300, 2, false});
    panel->BuyItemDamageOnclick();
    Run(0.4f);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(boostPhaseEnds, 0);
    Run(0.2f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(boostPhaseEnds, 1);
    // A reward that arrives after the boost phase ended does not end it again.
    GameController::UseBoostItem(BoostHealthItem{300, 2, false});
    // Long enough for a second delayed ending to show up if one had been started.
    Run(1.0f);
    EXPECT_EQ(boostPhaseEnds, 1);
}

TEST_F(BoostPanelTest, AVideoGetsTheItemOnlyWhenItsRewardIsPaid) {
    // The ratios differ, so the 3 read back below can only come from the health offer.
    Offer({100, 2, true}, {300, 3, true});
    GameObject* health = panel->m_itemHealth.get();
    panel->GetItemHealthOnclick();
    EXPECT_EQ(sdk.calls.back(), "ShowRewardedVideo:ads-game-boost-health");
    sdk.WatchRewardedVideo(false);
    EXPECT_TRUE(used.empty());
    EXPECT_TRUE(Offered(health)) << "a video closed early leaves the item on offer";
    panel->GetItemHealthOnclick();
    sdk.WatchRewardedVideo(true);
    ASSERT_EQ(used.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<BoostHealthItem>(used[0]));
    EXPECT_EQ(std::get<BoostHealthItem>(used[0]).ratio, 3);
    EXPECT_FALSE(Offered(health));
    // This is the last item on offer: with both taken, the phase ends once, half a second later.
    panel->GetItemDamageOnclick();
    EXPECT_EQ(sdk.calls.back(), "ShowRewardedVideo:ads-game-boost-damage");
    sdk.WatchRewardedVideo(true);
    Run(0.6f);
    EXPECT_EQ(boostPhaseEnds, 1);
    EXPECT_FALSE(Shown());
}

// When the boost phase ends the ball shows each boost taken for 2.5 s, the damage boost first,
// out of the ball where it stands, and play begins after the last one; then both effects go.
TEST_F(BoostPanelTest, TheBallShowsEachBoostTakenBeforePlayBegins) {
    struct Case {
        bool damage, health;
        float playAfter;
    } cases[] = {
        {false, false, 0.0f}, {true, false, 2.5f}, {false, true, 2.5f}, {true, true, 5.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.damage) + std::to_string(c.health));
        SetUp();
        // The ball gets a parent because a shown effect is moved over to it and so no longer hangs
        // on the ball.
        GameObject* level = GameObject::Create("level");
        GameObject* ball = GameObject::Create("ball", level);
        ball->SetPosition({4, 2});
        // Handles, not plain pointers: the effects are destroyed during the test, and a handle
        // then tests false.
        engine::Handle<GameObject> effects[2] = {GameObject::Create("damage", ball),
                                                 GameObject::Create("health", ball)};
        for (auto& e : effects)
            e->SetActive(false);
        auto* player = ball->AddComponent<Player>();
        player->m_effectBoostDamage = effects[0];
        player->m_effectBoostHealth = effects[1];
        int plays = 0;
        // `plays` is local to one pass of the loop, so TearDown has to drop this subscription
        // before the pass ends.
        subs += GameController::readyPlayEvent.Subscribe([&] { ++plays; });
        if (c.damage) GameController::UseBoostItem(BoostDamageItem{});
        if (c.health) GameController::UseBoostItem(BoostHealthItem{});
        // Ends the phase, so the boosts have to be used before it. With none taken, play is ready
        // at once, without a frame.
        GameController::BoostItem();
        if (c.playAfter > 0.0f) {
            Run(0.1f);
            EXPECT_EQ(plays, 0);
            GameObject* first = (c.damage ? effects[0] : effects[1]).get();
            ASSERT_TRUE(first);
            EXPECT_TRUE(first->activeSelf());
            EXPECT_EQ(first->parent(), level) << "left where the ball stands";
            EXPECT_EQ(first->position(), (engine::Vec2{4, 2}));
            // For both boosts the runs add up to 0.1 + 2.5 + 2.3 = 4.9 s without play and 5.1 s
            // with it; for one boost, to 2.4 s and 2.6 s, around its 2.5 s.
            if (c.damage && c.health) {
                EXPECT_FALSE(effects[1]->activeSelf()) << "one after the other";
                Run(2.5f);
                EXPECT_TRUE(effects[1]->activeSelf());
                EXPECT_EQ(plays, 0);
            }
            Run(2.3f);
            EXPECT_EQ(plays, 0);
            Run(0.2f);
        }
        EXPECT_EQ(plays, 1);
        // These frames let the effects be destroyed. After a shown boost both handles must be
        // empty, even if just one boost was taken, so the unused effect has to go too.
        Run(0.1f);
        // Without a boost taken there was nothing to show: the effects stay where they were.
        EXPECT_EQ(effects[0] || effects[1], c.playAfter == 0.0f) << "the shown effects go";
        TearDown();
    }
}

}  // namespace
