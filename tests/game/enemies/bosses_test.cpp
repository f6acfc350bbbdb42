// The first boss in a real scene with real physics, built from its shipped prefab: what every
// boss announces and when, its hop pattern and stun window, damage both ways with the boosts,
// its weak spot, its death and its stop.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton_library.h"
#include "engine/anim/tween_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/content/object_builder.h"
#include "engine/content/prefab_library.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/boost_item_field.h"
#include "game/core/main_model.h"
#include "game/core/sound_manager.h"
#include "game/enemies/boss_stats.h"
#include "game/enemies/object_boss1.h"
#include "game/game_components.h"
#include "game/level/game_controller.h"
#include "game/level/player.h"
#include "tests/test_support.h"

namespace {

using namespace ballrun;
using engine::GameObject;
using engine::Vec2;

// Puts a plain ball body and the boss in a small scene driven by hand: tests place the ball with
// BallAt, let time pass with Seconds, then read what the subscriptions recorded. Between contacts
// the ball rests at (50, 50), far from the boss at the origin. Flags from events are kept in
// vectors, so a check covers their order and number as well as their values.
class BossTest : public ::testing::Test {
  protected:
    BossTest() {
        // The engine lives as long as the fixture, so its systems are added here. SetUp runs again
        // for each table case and would add them a second time.
        eng.AddSystem(std::make_unique<engine::PhysicsSystem>());
        eng.AddSystem(std::make_unique<engine::TweenManager>());
        eng.AddSystem(std::make_unique<engine::AudioSystem>());
    }
    // Table tests call SetUp themselves, the first time right after the framework's own call and
    // with no TearDown between. Whatever is set up here has to stand being set up again over a
    // live scene.
    void SetUp() override {
        engine::Time::Reset();
        RegisterGameComponents();
        ASSERT_TRUE(test_support::PutShippedPrefabs({"ObjectBoss1", "effect-dead-boss"}));
        for (const char* name : {"boss-1", "boss-stun", "effect-dead"}) {
            auto parsed = engine::SkeletonData::Parse(
                test_support::ReadSource(std::string("content/skeletons/") + name + ".json"));
            ASSERT_TRUE(parsed.Ok()) << name << ": " << parsed.error;
            engine::SkeletonLibrary::Put(name, parsed.data);
        }
        engine::SceneManager::CreateEmptyScene("t");
        // The one clip registered is the one DeathSounds looks for.
        GameObject::Create("Sound")->AddComponent<SoundManager>()->m_clips = {"ball-hurt-enemi"};
        GameController::Init();

        ball = GameObject::Create("ball");
        ball->SetTag("Player");
        ball->SetLayer(8);
        ball->SetPosition({50, 50});
        ballBody = ball->AddComponent<engine::Rigidbody2D>();
        // Without gravity the ball stays where a test puts it and falls only with the velocity it
        // is given, which keeps the contact times predictable.
        ballBody->SetGravityScale(0.0f);
        ballBody->SetConstraints(false, false, true);
        ball->AddComponent<engine::CircleCollider2D>()->SetRadius(0.45f);

        // Has to come before the subscriptions below, because it drops the old ones too. Otherwise
        // the second SetUp of a table test would leave two sets of listeners, and one camera shake
        // would count as two.
        ResetRecords();
        subs += GameController::shakeCameraEvent.Subscribe([this] { ++shakes; });
        subs += GameController::activeCoinEvent.Subscribe([this](bool a) { coins.push_back(a); });
        subs += GameController::bossDieEvent.Subscribe([this](bool d) { bossDie.push_back(d); });
        subs += GameController::activeMagnetEvent.Subscribe([this] { ++magnets; });
        subs += GameController::activeBossEvent.Subscribe([this](const std::string& a, bool i) {
            avatar = a;
            offered.push_back(i);
        });
        subs += GameController::activeBoostItemEvent.Subscribe(
            [this](const AnyBoostItem& item) { items.push_back(item); });
    }
    void TearDown() override {
        // The listeners go first, so nothing raised while the scene shuts down can reach the
        // records or a test's local variables.
        ResetRecords();
        engine::SceneManager::Shutdown();
        engine::Time::Reset();
        engine::Physics2D::ResetSettings();
        engine::PrefabLibrary::Clear();
        engine::SkeletonLibrary::Clear();
        MainModel::ResetForTests();
        BossStats::Reset();
    }
    // Table cases run SetUp and TearDown again on the same fixture.
    void ResetRecords() {
        subs.clear();
        shakes = magnets = 0;
        coins.clear();
        bossDie.clear();
        offered.clear();
        items.clear();
    }

    // The boss standing on the ground at the origin, after its first update.
    ObjectBoss1* SpawnBoss(void (*adjust)(ObjectBoss1&) = nullptr) {
        std::string error;
        GameObject* o = engine::ObjectBuilder::InstantiatePrefab("ObjectBoss1", nullptr, {0, 0},
                                                                 nullptr, &error);
        EXPECT_NE(o, nullptr) << error;
        if (!o) return nullptr;
        auto* boss = o->GetComponent<ObjectBoss1>();
        // Settings change after the build but before the first frame, so the boss's first update
        // already sees them. The parameter is a plain function pointer, which means the lambdas
        // passed in cannot capture anything.
        if (adjust) adjust(*boss);
        // Kept as a handle because it turns false once the object is destroyed; the returned
        // pointer gives no such sign.
        bossObject = o;
        eng.RunFrame(1.0 / 60);
        return boss;
    }
    // Ready and ready-play as the HUD gives them when no boost panel is shown.
    void StartFight() {
        // Ready brings the announcements and offers, ReadyPlay starts the hop pattern. The time a
        // test counts for the pattern therefore runs from the end of this call.
        GameController::Ready();
        GameController::ReadyPlay();
    }
    void Seconds(double s) {
        // Time passes in whole frames of 1/60 s: 0.05 s is 3 frames, 2.9 s is 174. Rounding keeps
        // a product that falls just below a whole number from losing a frame.
        for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i)
            eng.RunFrame(1.0 / 60);
    }
    // Velocity is set along with the position, so by default the ball stops and a bounce from an
    // earlier contact does not carry it on.
    void BallAt(Vec2 p, Vec2 velocity = {0, 0}) {
        ballBody->SetPosition(p);
        ballBody->SetVelocity(velocity);
    }
    // Drops the ball on the stunned boss's cap and gives the contact a few steps.
    void DropOnCap(float x) {
        // At 6 units a second the ball covers 0.9 units in 0.15 s, so a start at 3.2 brings its
        // middle down to 2.3 if nothing stops it.
        BallAt({x, 3.2f}, {0, -6});
        Seconds(0.15);
        BallAt({50, 50});
        Seconds(0.05);
    }
    // One body contact: in and out of the boss's trigger, below the cap.
    void TouchBody(float x) {
        // Three frames inside and three outside: the ball has left the trigger before the next
        // call, which therefore counts as a new entry.
        BallAt({x, 0.8f});
        Seconds(0.05);
        BallAt({50, 50});
        Seconds(0.05);
    }
    std::string Animation(ObjectBoss1* boss) const {
        // With no animation on track 0 the name comes back empty, so a comparison fails with a
        // readable message instead of following a null entry.
        auto* entry = boss->m_animation->state()->GetCurrent(0);
        return entry ? entry->AnimationName() : std::string();
    }
    // The stun effect carries the cap, so its active state also tells whether the cap can be
    // reached.
    bool StunShown(ObjectBoss1* boss) const { return boss->m_effectStun->activeSelf(); }
    int DeathSounds() const {
        // Counts the sources present in the scene at this moment, so a test has to ask in the
        // frame of the death. Distance and loop are compared as well, to leave out sources that
        // use the same clip with other settings.
        int n = 0;
        for (auto* s :
             engine::SceneManager::activeScene()->FindObjectsOfType<engine::AudioSource>())
            if (s->clip == "ball-hurt-enemi" && s->maxDistance == 10.0f && !s->loop) ++n;
        return n;
    }

    // Members are destroyed in reverse order: the subscriptions go before the engine, and the
    // resources outlast both.
    test_support::ShippedResources resources;
    engine::Engine eng;
    GameObject* ball = nullptr;
    engine::Rigidbody2D* ballBody = nullptr;
    engine::Handle<GameObject> bossObject;
    engine::Subscriptions subs;
    int shakes = 0, magnets = 0;
    std::vector<bool> coins, bossDie, offered;
    std::vector<AnyBoostItem> items;
    std::string avatar;
};

TEST_F(BossTest, HidesTheCoinsWhenItStartsAndAnnouncesItselfAndItsOffersWhenTheLevelIsReady) {
    struct Case {
        bool damageActive, healthActive;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    // All four combinations of active offers are tried. The boss announces both items each time,
    // even when inactive, and only the single flag sent with its avatar sums them up.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.damageActive) + std::to_string(c.healthActive));
        SetUp();
        // A static can be read by a lambda that captures nothing, which SpawnBoss requires. It is
        // assigned on a separate line because a static's initializer would run for the first case
        // only.
        static Case current;
        current = c;
        SpawnBoss([](ObjectBoss1& b) {
            b.m_itemDamage = {100, 2, current.damageActive};
            b.m_itemHealth = {150, 3, current.healthActive};
        });
        EXPECT_EQ(coins, std::vector<bool>{false});
        EXPECT_EQ(bossDie, std::vector<bool>{false});
        EXPECT_TRUE(offered.empty()) << "nothing is announced before the level is ready";
        int points = -1;
        // Subscribed after the spawn and before Ready, so only the announcement made by Ready is
        // caught. The lambda holds a reference to a local, which is sound because TearDown drops
        // the subscription before the variable goes out of scope.
        subs += GameController::updatePointEvent.Subscribe([&](int p) { points = p; });
        GameController::Ready();
        EXPECT_EQ(offered, std::vector<bool>{c.damageActive || c.healthActive});
        EXPECT_EQ(avatar, "boss-1");
        EXPECT_EQ(points, MainModel::remainPoint) << "the points are announced again";
        // The size is asserted, not just expected, because the lines below index both items. Their
        // order is fixed too: damage first, health second.
        ASSERT_EQ(items.size(), 2u);
        ASSERT_TRUE(std::holds_alternative<BoostDamageItem>(items[0]));
        ASSERT_TRUE(std::holds_alternative<BoostHealthItem>(items[1]));
        EXPECT_EQ(std::get<BoostDamageItem>(items[0]).price, 100);
        EXPECT_EQ(std::get<BoostDamageItem>(items[0]).active, c.damageActive);
        EXPECT_EQ(std::get<BoostHealthItem>(items[1]).ratio, 3);
        TearDown();
    }
}

TEST_F(BossTest, HopsThreeTimesTowardsTheBallAtItsOwnHeightThenStandsStunned) {
    // A hop covers at most 5 units and stops at the ball's x. With the ball at -3 the first hop
    // arrives and the next two go up and down on the spot; with the ball at -30 the third hop ends
    // at -15, still short of it.
    struct Case {
        float ballX;
        float landings[3];
    } cases[] = {
        {12.0f, {5.0f, 10.0f, 12.0f}},  // far away: 5 units per hop, then exactly onto it
        {-3.0f, {-3.0f, -3.0f, -3.0f}},
        {-30.0f, {-5.0f, -10.0f, -15.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ballX);
        SetUp();
        ObjectBoss1* boss = SpawnBoss();
        BallAt({c.ballX, 50});  // far above: only its x counts
        StartFight();
        GameController::ReadyPlay();  // a second announcement starts no second pattern
        // The first take-off comes about 3 s after the start, so 2.9 s is just before it. Later
        // ones follow every 2 s, near 5 s and 7 s, and the checks in the air fall about half a
        // second after each.
        Seconds(2.9);
        EXPECT_EQ(boss->gameObject()->position().x, 0.0f) << "2 s of standing, then 1 s more";
        EXPECT_EQ(Animation(boss), "stand");
        for (int hop = 0; hop < 3; ++hop) {
            SCOPED_TRACE(hop);
            Seconds(0.6);  // in the air
            EXPECT_EQ(Animation(boss), "jump_1");
            EXPECT_GT(boss->gameObject()->position().y, 3.0f);
            EXPECT_EQ(shakes, 2 * hop + 1) << "take-off shakes the camera";
            // After the third landing the wait is short, because the stun starts there, at about 8
            // s. This leaves the clock near 8.1 s: 4.8 s more is still inside the 5 s stun, and
            // another 0.4 s is past its end.
            Seconds(hop < 2 ? 1.4 : 0.6);  // landed; between hops, standing again
            EXPECT_NEAR(boss->gameObject()->position().x, c.landings[hop], 1e-4);
            EXPECT_EQ(boss->gameObject()->position().y, 0.0f);
            EXPECT_EQ(shakes, 2 * hop + 2) << "and so does the landing";
            EXPECT_FALSE(hop < 2 && StunShown(boss));
        }
        EXPECT_TRUE(StunShown(boss)) << "the stun follows the third landing";
        EXPECT_EQ(Animation(boss), "stun");
        EXPECT_EQ(boss->phase(), ObjectBoss::Phase::Stunned);
        Seconds(4.8);
        EXPECT_TRUE(StunShown(boss)) << "for m_timeStun seconds";
        Seconds(0.4);
        EXPECT_FALSE(StunShown(boss));
        EXPECT_EQ(Animation(boss), "stand");
        Seconds(1.0);
        EXPECT_EQ(Animation(boss), "jump_1") << "and the hops start again";
        TearDown();
    }
}

TEST_F(BossTest, HitsAndBodyContactsCostWhatTheBoostsMakeOfThem) {
    // A hit takes 20 times the damage ratio from a boss with 100 points, so x2 goes 60, 20, -20
    // and needs three hits. A body contact costs 50 divided by the protection ratio in whole
    // numbers, so x3 gives 16. A ratio of 0 leaves the full 50.
    struct Case {
        const char* name;
        // healthRatio only says whether the protection is taken; the number that divides the
        // damage is itemHealthRatio.
        int damageRatio, healthRatio;  // 0: that boost not taken
        int itemHealthRatio;           // the boss's own protection ratio
        int perHit, body, hitsToKill;
    } cases[] = {
        {"no boost", 0, 0, 2, 20, 50, 5},      {"damage x2", 2, 0, 2, 40, 50, 3},
        {"damage x3", 3, 0, 2, 60, 50, 2},     {"protection x2", 0, 2, 2, 20, 25, 5},
        {"protection x3", 0, 3, 3, 20, 16, 5}, {"protection with ratio 0", 0, 1, 0, 20, 50, 5},
        {"both x2", 2, 2, 2, 40, 25, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        static Case current;
        current = c;
        ObjectBoss1* boss = SpawnBoss([](ObjectBoss1& b) {
            b.m_itemDamage.ratio = current.damageRatio;
            b.m_itemHealth.ratio = current.itemHealthRatio;
        });
        // The ratios come from the boss's own items, whatever the announced copy says.
        if (c.damageRatio) GameController::UseBoostItem(BoostDamageItem{0, 99, true});
        if (c.healthRatio) GameController::UseBoostItem(BoostHealthItem{0, 99, true});
        MainModel::remainPoint = 100;  // a level without stars
        TouchBody(0.0f);
        EXPECT_EQ(MainModel::health, 100 - c.body);
        // The second contact is at another spot on the body, and both contacts cost the same: 50
        // and then 0 health without a boost, 84 and then 68 with protection x3.
        TouchBody(0.9f);
        EXPECT_EQ(MainModel::health, 100 - 2 * c.body) << "every entry counts";
        int health = 100;
        for (int hit = 1; hit <= c.hitsToKill; ++hit) {
            // Hurt is called directly, so neither a stun nor a fall on the cap is needed here.
            boss->Hurt();
            health -= c.perHit;
            // Health is not cut off at zero: with damage x3 the second hit leaves -20, and the
            // points and the recorded statistics show the same number.
            EXPECT_EQ(boss->m_healthPoint, health) << "hit " << hit;
            EXPECT_EQ(MainModel::remainPoint, health) << "the level's points follow it";
            EXPECT_EQ(boss->IsDead(), hit == c.hitsToKill) << "hit " << hit;
        }
        EXPECT_EQ(BossStats::hits, c.hitsToKill);
        EXPECT_EQ(BossStats::health, health);
        TearDown();
    }
}

TEST_F(BossTest, TheCapTakesOneHitPerStunThrowsTheBallUpAndTheHopsFollowTheHit) {
    ObjectBoss1* boss = SpawnBoss();
    // With the ball straight above, the boss hops in place and its cap is still at x 0 when the
    // ball drops.
    BallAt({0, 50});
    StartFight();
    // The stun runs from about 8 s to 13 s, so 8.5 s is well inside it.
    Seconds(8.5);
    ASSERT_TRUE(StunShown(boss));
    BallAt({0.3f, 3.2f}, {0, -6});
    Seconds(0.1);
    EXPECT_EQ(boss->m_healthPoint, 80);
    EXPECT_EQ(MainModel::health, 100) << "the cap costs the ball nothing";
    EXPECT_GT(ballBody->velocity().y, 10.0f) << "the ball is thrown up";
    EXPECT_FALSE(StunShown(boss)) << "one hit per stun";
    EXPECT_EQ(Animation(boss), "hit");
    EXPECT_EQ(BossStats::hits, 1);
    BallAt({50, 50});
    Seconds(0.7);
    EXPECT_EQ(Animation(boss), "stand") << "the hit ends the stun early";
    Seconds(1.0);
    EXPECT_EQ(Animation(boss), "jump_1");
    // Three hops again before the next stun.
    Seconds(4.6);
    // Three flights of about a second with two rests of a second between them take about 5 s. A
    // stun after the first or second landing would still be showing at this point.
    EXPECT_FALSE(StunShown(boss));
    Seconds(0.6);
    EXPECT_TRUE(StunShown(boss));
}

TEST_F(BossTest, DeathBringsTheCoinsBackThenTheMagnetAndLeavesTheEffectWhereTheBossStood) {
    // One hit of 20 is enough to kill, so a single drop on the cap reaches the death.
    ObjectBoss1* boss = SpawnBoss([](ObjectBoss1& b) { b.m_healthPoint = 20; });
    BallAt({0, 50});
    StartFight();
    Seconds(8.5);
    BallAt({0, 3.2f}, {0, -6});
    // Goes frame by frame and stops at the death, because the sound is checked in that very frame.
    // The limit of 20 frames ends the loop if the ball misses.
    for (int i = 0; i < 20 && !boss->IsDead(); ++i)
        eng.RunFrame(1.0 / 60);
    ASSERT_TRUE(boss->IsDead());
    EXPECT_EQ(DeathSounds(), 1) << "in the frame it died";
    BallAt({50, 50});
    Seconds(0.05);
    EXPECT_EQ(coins, (std::vector<bool>{false, true}));
    EXPECT_EQ(bossDie, (std::vector<bool>{false, true}));
    EXPECT_EQ(Animation(boss), "dead");
    EXPECT_EQ(magnets, 0) << "not before \"dead\" has played";
    EXPECT_TRUE(BossStats::dead);
    EXPECT_GT(BossStats::deathFrame, 0);
    // The dying body no longer hurts, and its cap shown again takes no hit.
    TouchBody(0.0f);
    EXPECT_EQ(MainModel::health, 100);
    // The cap is switched on by hand because the hit has hidden it; only then can the drop show
    // that a dying boss ignores it.
    boss->m_effectStun->SetActive(true);
    DropOnCap(0.0f);
    EXPECT_EQ(BossStats::hits, 1);
    // A stop while it dies leaves the death to play out.
    GameController::StopPlayer(true);
    Seconds(1.0);
    // From here on the boss pointer must not be used; the handle is what can still be asked.
    EXPECT_FALSE(bossObject) << "gone once \"dead\" has played";
    EXPECT_EQ(magnets, 1);
    auto effects = engine::SceneManager::activeScene()->FindObjectsOfType<EffectDead>();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_NEAR(effects[0]->gameObject()->position().y, 0.7f, 1e-4);
}

TEST_F(BossTest, AStopHoldsTheBossStillAndAHopInTheAirLandsWithoutAnother) {
    ObjectBoss1* boss = SpawnBoss();
    BallAt({12, 50});
    StartFight();
    // Take-off was at about 3 s, so the stop arrives in the middle of the first hop.
    Seconds(3.5);
    ASSERT_EQ(Animation(boss), "jump_1");
    GameController::StopPlayer(false);
    Seconds(1.0);
    EXPECT_NEAR(boss->gameObject()->position().x, 5.0f, 1e-4);
    EXPECT_EQ(boss->gameObject()->position().y, 0.0f) << "landed";
    EXPECT_EQ(Animation(boss), "stand");
    // Ten seconds would be enough for three more hops and a stun. The count of two shakes, one
    // take-off and one landing, shows that none came.
    Seconds(10.0);
    EXPECT_NEAR(boss->gameObject()->position().x, 5.0f, 1e-4);
    EXPECT_EQ(shakes, 2);
    EXPECT_FALSE(StunShown(boss));
    EXPECT_EQ(boss->phase(), ObjectBoss::Phase::Stopped);
}

// Offers as level content writes them: keys left out keep their values, anything else is an
// error that names the key.
TEST(BossContent, BoostOffersReadFromContent) {
    struct Case {
        const char* json;
        bool ok;
        BoostHealthItem expect;
        const char* error;
    } cases[] = {
        {R"({"price": 150, "ratio": 3, "active": true})", true, {150, 3, true}, ""},
        {R"({"ratio": 2})", true, {10, 2, false}, ""},
        {R"({"ratio": 2.5})", false, {10, 1, false}, "'ratio'"},
        {R"({"prize": 5})", false, {10, 1, false}, "'prize'"},
        {R"([150, 3, true])", false, {10, 1, false}, "price"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Starts with values the cases can be told apart from: after {"ratio": 2} the price is
        // still 10, and after a failed read all three fields are as they were here.
        BoostHealthItem item{10, 1, false};
        std::string error;
        EXPECT_EQ(engine::FieldReader<BoostHealthItem>::Read(nlohmann::json::parse(c.json), item,
                                                             {}, &error),
                  c.ok);
        EXPECT_EQ(item.price, c.expect.price);
        EXPECT_EQ(item.ratio, c.expect.ratio);
        EXPECT_EQ(item.active, c.expect.active);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
