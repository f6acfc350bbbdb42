/*
 * Builds a lucky wheel from ten circle colliders and a fixed box as the pointer, then checks that
 * the prize is read from whichever segment lies under the box. Make wires the inactive popup and
 * Open activates it, so a test sets free spins and the store catalogue before opening. Spins are
 * driven through the button handlers and simulated seconds, and their outcome shows in MainModel's
 * totals and in the result panel. Some tests call ShowResult directly to choose a prize without a
 * turn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/random.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/home/popup_lucky_spin.h"
#include "tests/game/meta_fixture.h"

namespace {

using ballrun::MainController;
using ballrun::MainModel;
using ballrun::PopupLuckySpin;
using engine::GameObject;

// Segments clockwise from the pointer: the wheel's turn of k segments stops segment k mod 10
// (counted from the first) under it.
const char* const kSegments[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
constexpr float kRadius = 3.0f;

class PopupLuckySpinTest : public meta_test::MetaFixture {
  protected:
    void Make() {
        root = GameObject::Create("spin");
        root->SetActive(false);
        spin = root->AddComponent<PopupLuckySpin>();
        GameObject* wheel = Child(root, "wheel");
        spin->m_spin = wheel;
        for (int i = 0; i < 10; ++i) {
            GameObject* segment = Child(wheel, kSegments[i]);
            // Clockwise from the top: a clockwise turn brings later segments up.
            const float a = (90.0f + 36.0f * static_cast<float>(i)) * 3.14159265f / 180.0f;
            // Segment 0 sits at 90 degrees, (0, 3), and segment 1 at 126 degrees, about (-1.76,
            // 2.43). Turning the wheel by -36 degrees therefore carries segment 1 to the top.
            segment->SetLocalPosition(engine::Vec2{kRadius * std::cos(a), kRadius * std::sin(a)});
            // Neighbouring centres are about 1.85 apart, so circles of radius 0.4 leave gaps, and
            // the 0.2 wide arrow can touch only one of them when the wheel stops on a whole
            // segment.
            segment->AddComponent<engine::CircleCollider2D>()->SetRadius(0.4f);
            spin->m_rewards.push_back(segment->GetComponent<engine::Collider2D>());
        }
        // A child of the root, not of the wheel, so it stays at the top while the segments turn
        // past it.
        GameObject* arrow = Child(root, "arrow");
        arrow->SetLocalPosition(engine::Vec2{0.0f, kRadius});
        auto* box = arrow->AddComponent<engine::BoxCollider2D>();
        box->SetSize({0.2f, 0.2f});
        spin->m_arrow = box;
        spin->m_buttonSpin = Part<engine::ui::Button>(root, "spin");
        spin->m_buttonSpinAds = Part<engine::ui::Button>(root, "spin-ads");
        spin->m_textSpinCount = Part<engine::ui::Label>(root, "count");
        result = Child(root, "result");
        GameObject* content = Child(result, "content");
        // A prize's icon field names one of these children, so an icon added to the prizes needs
        // an object here too.
        for (const char* icon : {"icon-heart", "icon-heart-big", "icon-coin", "icon-coin-big",
                                 "icon-coin-heart", "icon-skin"})
            Child(content, icon);
        spin->m_result = result;
        spin->m_textResult = Part<engine::ui::Label>(content, "text");
        spin->m_buttonX2Reward = Child(result, "x2");
        spin->m_buttonNoThank = Child(result, "no");
        spin->m_buttonGot = Child(result, "got");
    }
    void Open() {
        root->SetActive(true);
        Frames(1);
    }
    bool Shown(const char* path) const {
        // A path that finds nothing counts as not shown, and an object counts as shown only if its
        // parents are active as well.
        GameObject* o = root->FindChild(path);
        return o && o->activeInHierarchy();
    }
    // The turn the seeded source gives the next spin.
    static int NextTurn(uint64_t seed) {
        // Seeds, draws once to learn the result, then seeds again so that the popup's own draw
        // repeats it. The range has to match the popup's, and nothing else may draw in between.
        engine::Random::InitState(seed);
        const int k = engine::Random::Range(60, 71);
        engine::Random::InitState(seed);
        return k;
    }

    GameObject* root = nullptr;
    PopupLuckySpin* spin = nullptr;
    GameObject* result = nullptr;
};

TEST_F(PopupLuckySpinTest, EveryTurnStopsOnTheSegmentDrawnUnderThePointer) {
    Make();
    Open();
    for (int k = 60; k <= 70; ++k) {
        // For k = 63 the angle is -2268 degrees, six full turns and 108 degrees more, which brings
        // up index 3, named "4". Both 60 and 70 end on index 0.
        spin->m_spin->SetLocalRotation(-36.0f * static_cast<float>(k));
        Frames(2);  // the segments' bodies follow at the next physics step
        EXPECT_EQ(spin->PrizeUnderArrow(), std::string(kSegments[k % 10])) << "k = " << k;
    }
}

TEST_F(PopupLuckySpinTest, AFreeSpinIsSpentAndTheSeededPrizeIsGrantedWhenTheTurnEnds) {
    const uint64_t seed = 7;
    const int k = NextTurn(seed);
    const PopupLuckySpin::Prize* prize = PopupLuckySpin::FindPrize(kSegments[k % 10]);
    ASSERT_NE(prize, nullptr);
    MainModel::spinQuatity = 1;
    // With a premium skin on offer, the skin segment keeps to its prize entry if the seed lands
    // there; without one it would pay coins instead.
    MainModel::storeConfig = R"({"premium_skins": [{"skin": 10}]})";
    Make();
    Open();
    EXPECT_EQ(spin->m_textSpinCount->text(), "(1)");
    EXPECT_TRUE(Shown("spin"));
    EXPECT_FALSE(Shown("spin-ads"));
    spin->SpinOnclick();
    EXPECT_EQ(MainModel::spinQuatity, 0);
    EXPECT_EQ(spin->m_textSpinCount->text(), "(0)");
    EXPECT_FALSE(Shown("spin"));
    EXPECT_TRUE(Shown("spin-ads"));
    EXPECT_FALSE(spin->m_buttonSpinAds->interactable()) << "no second spin while turning";
    spin->Spin();  // a doubled request while turning is ignored
    // 5.9 seconds and then 0.2 more close in on the end of the turn at about six seconds.
    Seconds(5.9f);
    EXPECT_FALSE(result->activeSelf());
    EXPECT_EQ(MainModel::totalCoin + MainModel::totalHeart, 0) << "nothing before the end";
    Seconds(0.2f);
    ASSERT_TRUE(result->activeSelf());
    // The angle keeps its full turns and is not reduced to one circle.
    EXPECT_FLOAT_EQ(spin->m_spin->localRotation(), -36.0f * static_cast<float>(k));
    EXPECT_EQ(spin->m_reward, prize->name);
    EXPECT_EQ(MainModel::totalCoin, prize->coin);
    EXPECT_EQ(MainModel::totalHeart, prize->heart);
    EXPECT_EQ(spin->m_textResult->text(), prize->text);
    EXPECT_TRUE(Shown(std::string("result/content/").append(prize->icon).c_str()));
    EXPECT_TRUE(spin->m_buttonSpinAds->interactable());
}

TEST_F(PopupLuckySpinTest, TheDoubleUpPaysThePrizeAgainForAVideo) {
    // The amounts are totals of both payments: prize "3" gives 200 coins when shown and 200 more
    // after the video.
    struct Case {
        const char* prize;
        int coins;
        int hearts;
    } cases[] = {{"3", 400, 0}, {"4", 0, 4}, {"6", 1000, 4}};
    Make();
    Open();
    for (const Case& c : cases) {
        MainModel::totalCoin = MainModel::totalHeart = 0;
        spin->m_reward = c.prize;
        spin->ShowResult(c.prize);
        spin->X2RewardOnclick();
        EXPECT_FALSE(result->activeSelf()) << "the panel closes at the request";
        WatchVideo();
        EXPECT_EQ(MainModel::totalCoin, c.coins) << c.prize;
        EXPECT_EQ(MainModel::totalHeart, c.hearts) << c.prize;
        EXPECT_TRUE(spin->doubled());
    }
    // doubled() is still true from the last case, so the false below also shows that a new result
    // starts undoubled.
    spin->ShowResult("1");
    spin->X2RewardOnclick();
    WatchVideo(false);
    EXPECT_FALSE(spin->doubled()) << "a video closed early pays nothing";
}

TEST_F(PopupLuckySpinTest, ASpinForAVideoTurnsOnlyWhenTheVideoPays) {
    Make();
    Open();
    EXPECT_TRUE(Shown("spin-ads"));
    spin->SpinAdsOnclick();
    WatchVideo(false);
    EXPECT_FALSE(spin->m_spining);
    spin->SpinAdsOnclick();
    WatchVideo();
    EXPECT_TRUE(spin->m_spining);
    // Closing mid-turn stops the wheel where it is and grants nothing.
    spin->CloseOnclick();
    // Longer than a whole turn, so a spin that had kept running would have paid by now.
    Seconds(7.0f);
    EXPECT_FALSE(result->activeSelf());
    EXPECT_EQ(MainModel::totalCoin + MainModel::totalHeart, 0);
    root->SetActive(false);
    Open();
    EXPECT_EQ(spin->m_spin->localRotation(), 0.0f) << "reopening resets the wheel";
}

TEST_F(PopupLuckySpinTest, TheSkinSegmentGivesAPremiumSkinEvenWhenOwnedAndOffersNoDoubleUp) {
    MainModel::storeConfig = R"({"premium_skins": [{"skin": 12}]})";
    // The only premium skin is already owned, which fixes the draw and shows that a duplicate is
    // still added to the list.
    MainModel::unlockSkins = {3, 12};
    Make();
    Open();
    spin->ShowResult("10");
    EXPECT_EQ(MainModel::unlockSkins, (std::vector<int>{3, 12, 12}));
    EXPECT_EQ(spin->m_textResult->text(), "YOU GOT\n 1 SKIN");
    EXPECT_TRUE(Shown("result/got"));
    EXPECT_FALSE(Shown("result/x2"));
    EXPECT_FALSE(Shown("result/no"));
    EXPECT_TRUE(Shown("result/content/icon-skin"));

    MainModel::storeConfig = "{}";
    spin->ShowResult("10");
    EXPECT_EQ(MainModel::totalCoin, PopupLuckySpin::kNoSkinCoins)
        << "without premium skins the segment pays coins";
    EXPECT_TRUE(Shown("result/content/icon-coin-big"));
    // The panel was not closed since the skin result, so showing a new prize must also hide the
    // previous icon.
    EXPECT_FALSE(Shown("result/content/icon-skin"));
    spin->GotOnclick();
    EXPECT_FALSE(result->activeSelf());
}

}  // namespace
