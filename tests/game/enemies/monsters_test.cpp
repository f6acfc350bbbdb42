// Monsters in a real scene with real physics: every damaging contact costs the ball the
// monster's damage through the level hub, weak spots kill without hurting, walkers turn at
// walls, the follower repeats its hit while the ball stays, flyers keep to their routes.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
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
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/main_model.h"
#include "game/core/sound_manager.h"
#include "game/enemies/monster_components.h"
#include "game/enemies/object_monster_fly1.h"
#include "game/enemies/object_monster_fly2.h"
#include "game/enemies/object_monster_follow.h"
#include "game/enemies/object_monster_move_flat.h"
#include "game/enemies/object_monster_move_up_down.h"
#include "game/enemies/object_monster_static.h"
#include "game/game_components.h"
#include "game/level/character_controller2d.h"
#include "game/level/game_controller.h"
#include "game/level/input_controller.h"
#include "game/level/player.h"
#include "tests/test_support.h"

namespace {

using namespace ballrun;
using engine::GameObject;
using engine::Vec2;

// Sets one shipped monster at a time against a bare ball that has a body and a collider but no
// motor. What happens to the ball is then down to the monster and to the position and velocity a
// test gives it. Tests spawn, change settings, let frames pass and read the shared health.
class MonstersTest : public ::testing::Test {
  protected:
    // Table cases run SetUp/TearDown again on the same engine: its systems are added once.
    MonstersTest() {
        eng.AddSystem(std::make_unique<engine::PhysicsSystem>());
        eng.AddSystem(std::make_unique<engine::TweenManager>());
        eng.AddSystem(std::make_unique<engine::AudioSystem>());
    }
    // Runs once from the framework and again at the start of each table case, the first time over
    // a scene that has not been torn down.
    void SetUp() override {
        engine::Time::Reset();
        RegisterGameComponents();
        RegisterMonsterComponents();
        // The shipped prefabs and skeletons, straight from the content folder.
        ASSERT_TRUE(test_support::PutShippedPrefabs(
            {"ObjectMonsterStatic", "ObjectMonsterMoveFlat", "ObjectMonsterMoveUpDown",
             "ObjectMonsterFly1", "ObjectMonsterFly2", "ObjectMonsterFollow", "effect-dead"}));
        // The names used as keys here are those of the skeleton files, and they have to be in the
        // library before a monster is spawned.
        for (const char* name : {"monster-walk", "monster-fly", "effect-dead"}) {
            auto parsed = engine::SkeletonData::Parse(
                test_support::ReadSource(std::string("content/skeletons/") + name + ".json"));
            ASSERT_TRUE(parsed.Ok()) << name << ": " << parsed.error;
            engine::SkeletonLibrary::Put(name, parsed.data);
        }
        engine::SceneManager::CreateEmptyScene("t");
        auto* sound = GameObject::Create("Sound")->AddComponent<SoundManager>();
        sound->m_clips = {"ball-hurt-enemi"};
        GameController::Init();

        ball = GameObject::Create("ball");
        ball->SetTag("Player");
        ball->SetLayer(8);
        // The resting place, far from where the monsters are spawned, so the ball touches nothing
        // until BallAt moves it.
        ball->SetPosition({50, 50});
        ballBody = ball->AddComponent<engine::Rigidbody2D>();
        ballBody->SetGravityScale(0.0f);
        ballBody->SetConstraints(false, false, true);
        ball->AddComponent<engine::CircleCollider2D>()->SetRadius(0.45f);
    }
    void TearDown() override {
        engine::SceneManager::Shutdown();
        engine::Time::Reset();
        // Undoes changes to the physics settings, such as the zero gravity of the follower test,
        // so they do not reach the next test.
        engine::Physics2D::ResetSettings();
        engine::PrefabLibrary::Clear();
        engine::SkeletonLibrary::Clear();
        MainModel::ResetForTests();
    }

    // No frame is run here, so a caller can still change the monster before its first update. A
    // failed build is recorded and returns null, which callers have to reckon with before using
    // the result.
    GameObject* Spawn(const char* prefab, Vec2 at = {0, 0}) {
        std::string error;
        GameObject* o =
            engine::ObjectBuilder::InstantiatePrefab(prefab, nullptr, at, nullptr, &error);
        EXPECT_NE(o, nullptr) << error;
        return o;
    }
    void Seconds(double s) {
        // Rounded to whole frames of 1/60 s, so 0.1 s is 6 frames and 0.3 s is 18.
        for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i)
            eng.RunFrame(1.0 / 60);
    }
    void BallAt(Vec2 p, Vec2 velocity = {0, 0}) {
        ballBody->SetPosition(p);
        ballBody->SetVelocity(velocity);
    }
    // The position is the wall's middle: a wall at x 1.0 that is 0.4 wide has its near face at
    // 0.8. The object is returned so that a caller can tag it, as the floor needs.
    GameObject* Wall(Vec2 center, Vec2 size) {
        GameObject* w = GameObject::Create("wall");
        w->SetLayer(9);
        w->SetPosition(center);
        w->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return w;
    }
    // Looks at the sources in the scene right now, so it is called close to the death it should
    // find. The distance and loop settings have to match as well as the clip.
    int DeathSounds() const {
        int n = 0;
        for (auto* s :
             engine::SceneManager::activeScene()->FindObjectsOfType<engine::AudioSource>())
            if (s->clip == "ball-hurt-enemi" && s->maxDistance == 10.0f && !s->loop) ++n;
        return n;
    }
    size_t Effects() const {
        return engine::SceneManager::activeScene()->FindObjectsOfType<EffectDead>().size();
    }

    // Declared before the engine and therefore destroyed after it.
    test_support::ShippedResources resources;
    engine::Engine eng;
    GameObject* ball = nullptr;
    engine::Rigidbody2D* ballBody = nullptr;
};

TEST_F(MonstersTest, EveryDamagingContactCostsTheMonstersDamageAgainOnEachEntry) {
    struct Case {
        const char* prefab;
        Vec2 inside;  // where the ball is in the damaging trigger only
    } cases[] = {
        {"ObjectMonsterStatic", {0.9f, 0}},      {"ObjectMonsterMoveFlat", {1.0f, -0.12f}},
        {"ObjectMonsterMoveUpDown", {0.8f, -1}}, {"ObjectMonsterFly1", {0.8f, 0}},
        {"ObjectMonsterFly2", {0.8f, 0}},        {"ObjectMonsterFollow", {1.0f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefab);
        SetUp();
        GameObject* m = Spawn(c.prefab);
        ASSERT_TRUE(m);
        // Hold the movers still so that only the ball comes and goes.
        if (auto* w = m->GetComponent<ObjectMonsterMoveFlat>()) w->m_speed = 0;
        // A range of 0 keeps the hanging monster at its starting height, so the listed position
        // stays inside its trigger.
        if (auto* h = m->GetComponent<ObjectMonsterMoveUpDown>()) h->m_range = 0;
        // The follower is moved by physics, so both its own force and gravity have to be taken
        // away.
        if (auto* f = m->GetComponent<ObjectMonsterFollow>()) {
            f->m_force = 0;
            f->m_rigidbody2D->SetGravityScale(0);
        }
        // A value other than the usual 20 shows that the damage is read from this field and is not
        // a fixed cost.
        for (auto* s : m->GetComponentsInChildren<ObjectMonsterStatic>())
            s->m_healthReduce = 15;
        // The name is made a string first because comparing two char pointers would compare
        // addresses, not text.
        int damage = c.prefab == std::string("ObjectMonsterStatic") ? 15 : 20;
        Seconds(0.1);
        BallAt(c.inside);
        // Six frames inside cost one hit, since it is the entry that counts. Out and in again 0.1
        // s later costs a second one: 80 then 60, or 85 then 70 for the static monster.
        Seconds(0.1);
        EXPECT_EQ(MainModel::health, 100 - damage);
        BallAt({50, 50});
        Seconds(0.1);
        BallAt(c.inside);
        Seconds(0.1);
        EXPECT_EQ(MainModel::health, 100 - 2 * damage) << "no grace period after a hit";
        EXPECT_EQ(DeathSounds(), 0);
        TearDown();
    }
}

TEST_F(MonstersTest, TouchingTheWeakSpotKillsWithoutHurtingThenTheEffectReplacesIt) {
    struct Case {
        const char* prefab;
        bool bounces;
    } cases[] = {{"ObjectMonsterMoveFlat", true}, {"ObjectMonsterFly1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefab);
        SetUp();
        // The handle shows when the object is gone. The walker and flyer pointers below are only
        // good while it still exists.
        engine::Handle<GameObject> m = Spawn(c.prefab);
        if (auto* w = m->GetComponent<ObjectMonsterMoveFlat>()) w->m_speed = 0;
        Seconds(0.1);
        // Dropping from above: the weak spot is met before anything that hurts.
        BallAt({0, 1.6f}, {0, -6});
        auto* walker = m->GetComponent<ObjectMonsterMoveFlat>();
        auto* flyer = m->GetComponent<ObjectMonsterFly1>();
        // Just one of the two pointers is set for a given prefab, and the question goes to that
        // one.
        auto dead = [&] { return walker ? walker->IsDead() : flyer->IsDead(); };
        // Stepping singly stops the clock in the frame of the death, which the sound check needs.
        // If the weak spot is missed, the loop gives up after 20 frames.
        for (int i = 0; i < 20 && !dead(); ++i)
            eng.RunFrame(1.0 / 60);
        ASSERT_TRUE(dead());
        EXPECT_EQ(DeathSounds(), 1) << "in the frame it died";
        Seconds(0.05);
        // The walker turns a fall of 6 units a second into a rise of more than 5. For the flyer no
        // bounce is expected, so nothing is checked.
        if (c.bounces) {
            EXPECT_GT(ballBody->velocity().y, 5.0f);
        }
        // The ball goes on through the dying body: it no longer hurts.
        BallAt({0, 0}, {0, 0});
        Seconds(0.1);
        EXPECT_EQ(MainModel::health, 100);
        EXPECT_TRUE(m) << "stays while \"dead\" plays";
        EXPECT_EQ(Effects(), 0u);
        // With the waits above this is 0.95 s after the death, by when the animation has played
        // and one effect stands in the body's place.
        Seconds(0.8);
        EXPECT_FALSE(m);
        EXPECT_EQ(Effects(), 1u);
        TearDown();
    }
}

TEST_F(MonstersTest, BodyEntryReportedBeforeTheWeakSpotStillHurts) {
    GameObject* m = Spawn("ObjectMonsterMoveFlat");
    auto* walker = m->GetComponent<ObjectMonsterMoveFlat>();
    walker->m_speed = 0;
    Seconds(0.1);
    // The ball is put to the side of the walker, clear of its top, so it pays 20 and the walker
    // lives.
    BallAt({1.0f, -0.12f});  // body trigger first
    Seconds(0.1);
    EXPECT_EQ(MainModel::health, 80);
    EXPECT_FALSE(walker->IsDead());
    BallAt({0, 1.6f}, {0, -6});  // then the top
    // At 6 units a second the ball can fall 1.8 units in this time, enough to reach the top from
    // 1.6. The kill adds no cost, so health stays at the 80 left by the first contact.
    Seconds(0.3);
    EXPECT_TRUE(walker->IsDead());
    EXPECT_EQ(MainModel::health, 80);
}

// The shipped ball, run by its own motor over a floor, meets a walker the ways a level
// makes it: running into its face or catching up with its back hurts and lets the ball
// through with the walker still walking; landing on it from a jump squashes it unhurt.
TEST_F(MonstersTest, AWalkerHurtsABallThatBumpsItAndDiesUnderOneThatLandsOnIt) {
    struct Case {
        const char* what;
        float ballX;  // the ball starts here on the floor, the walker at 0
        int walkerDirection;
        int jumpAt;  // physics step of the jump, -1: none
        bool squashed;
    } cases[] = {
        {"head-on", -4.0f, -1, -1, false},
        {"from behind", -3.0f, 1, -1, false},
        {"head-on, running left", 4.0f, 1, -1, false},
        {"landing on it", -12.0f, -1, 20, true},
        {"landing on its back", -5.0f, 1, 8, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // These come on top of the prefabs from SetUp; the walker is still spawned from those.
        ASSERT_TRUE(test_support::PutShippedPrefabs({"ball", "effect-jump"}));
        auto skeleton =
            engine::SkeletonData::Parse(test_support::ReadSource("content/skeletons/ball.json"));
        ASSERT_TRUE(skeleton.Ok()) << skeleton.error;
        engine::SkeletonLibrary::Put("ball", skeleton.data);
        // The bare ball makes way for the shipped one, so there is only one player in the scene.
        // After this neither ball, ballBody nor BallAt may be used in this case.
        GameObject::Destroy(ball);
        // One unit thick with its middle at -0.5, so the floor's surface is at y 0. It reaches
        // from -40 to 40, more than the run needs.
        Wall({0, -0.5f}, {80, 1})->SetTag("ground");
        GameObject* rolling = Spawn("ball", {c.ballX, 0.45f});
        engine::Handle<ObjectMonsterMoveFlat> walker =
            Spawn("ObjectMonsterMoveFlat", {0, 0.4f})->GetComponent<ObjectMonsterMoveFlat>();
        Seconds(0.1);
        walker->m_direction = c.walkerDirection;
        // The ball runs towards the walker: right when it starts on the negative side, left
        // otherwise. Both directions are set before ReadyPlay.
        rolling->GetComponent<CharacterController2D>()->m_direction = c.ballX < 0 ? 1 : -1;
        GameController::ReadyPlay();
        // 120 steps of 0.02 s make 2.4 s. One frame is one physics step here, so jumpAt 20 means a
        // jump after 0.4 s and jumpAt 8 after 0.16 s; -1 never matches.
        for (int step = 0; step < 120; ++step) {
            if (step == c.jumpAt) InputController::jumpAction.Raise();
            eng.RunFrame(0.02);
        }
        EXPECT_EQ(!walker || walker->IsDead(), c.squashed) << "a squashed walker is gone by now";
        EXPECT_EQ(MainModel::health, c.squashed ? 100 : 80);
        EXPECT_GT(std::fabs(rolling->position().x), 4.0f) << "the ball went on";
        TearDown();
    }
}

// The flyer's bulb sits on its head, but a ball is big enough to graze it while passing
// through the body: only a ball that meets the bulb from outside the body kills.
TEST_F(MonstersTest, AFlyerHurtsABallPassingThroughItsBodyAndDiesOnlyFromItsBulb) {
    // The paths are straight lines, as the ball has no gravity. With a radius of 0.45 a ball at
    // height 0.5 reaches up to 0.95 and can brush the bulb from inside the body; one at 1.0
    // reaches down only to 0.55 and meets the bulb first.
    struct Case {
        const char* what;
        Vec2 from, velocity;
        bool dies;
        int health;
    } cases[] = {
        {"through the middle", {-2, 0}, {7, 0}, false, 80},
        {"through the upper body", {-2, 0.5f}, {7, 0}, false, 80},
        {"back from the right", {2, 0.3f}, {-7, 0}, false, 80},
        {"onto the bulb from above", {0, 2}, {0, -14}, true, 100},
        {"into the bulb from the side", {-2, 1.0f}, {7, 0}, true, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        engine::Handle<ObjectMonsterFly1> flyer =
            Spawn("ObjectMonsterFly1")->GetComponent<ObjectMonsterFly1>();
        Seconds(0.1);
        BallAt(c.from, c.velocity);
        // At 7 units a second this covers 4.2 units, from -2 to 2.2, so the ball passes right
        // through and out on the other side.
        Seconds(0.6);
        // A killed flyer may already have been removed, so an empty handle counts as dead and is
        // tested before the pointer is followed.
        EXPECT_EQ(!flyer || flyer->IsDead(), c.dies);
        EXPECT_EQ(MainModel::health, c.health);
        TearDown();
    }
}

TEST_F(MonstersTest, StaticMonsterDiesOnItsLastTouchAndEveryTouchHurts) {
    // The number given is the touch that kills: 3 dies on the third and 0 already on the first,
    // while -1 outlasts all four touches and leaves 20 health.
    struct Case {
        int hitTimes, touches, diesAt;  // diesAt 0: never
    } cases[] = {{3, 4, 3}, {0, 1, 1}, {-1, 4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hitTimes);
        SetUp();
        engine::Handle<GameObject> m = Spawn("ObjectMonsterStatic");
        m->GetComponent<ObjectMonsterStatic>()->m_ballHitTimes = c.hitTimes;
        int hurts = 0, sounds = 0;
        for (int t = 1; t <= c.touches; ++t) {
            BallAt({0.9f, 0});
            Seconds(0.05);
            // Read straight after the killing touch, because the source may not last until the end
            // of the loop.
            if (t == c.diesAt) sounds = DeathSounds();
            // A touch costs health if the monster survives it or dies from it. In the first case
            // the fourth touch meets nothing, so health stays at 40.
            if (m || t == c.diesAt) ++hurts;
            EXPECT_EQ(MainModel::health, 100 - 20 * hurts) << "touch " << t;
            // There is no dying time here: the object is gone within three frames of its last
            // touch.
            EXPECT_EQ(static_cast<bool>(m), c.diesAt == 0 || t < c.diesAt) << "touch " << t;
            BallAt({50, 50});
            Seconds(0.05);
        }
        EXPECT_EQ(sounds, c.diesAt ? 1 : 0);
        EXPECT_EQ(Effects(), c.diesAt ? 1u : 0u);
        TearDown();
    }
}

TEST_F(MonstersTest, WalkerTurnsAtWallsAndHoldsItsHeightPastALedge) {
    struct Case {
        // A lone wall turns the walker that faces it. Between two walls it starts to the right and
        // turns once to the left, although the wall on that side is just as near.
        bool left, right;
        float expectedVx;
    } cases[] = {
        {false, false, 2.5f}, {false, true, -2.5f}, {true, false, 2.5f}, {true, true, -2.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << c.right);
        SetUp();
        // Walls 0.3 units from its sides: within half its width + 0.5 of its middle.
        if (c.left) Wall({-1.0f, 0}, {0.4f, 3});
        if (c.right) Wall({1.0f, 0}, {0.4f, 3});
        GameObject* m = Spawn("ObjectMonsterMoveFlat");
        auto* walker = m->GetComponent<ObjectMonsterMoveFlat>();
        // With only a left wall the walker has to face it from the start, or it would walk away
        // and the turn would go untested.
        if (c.left && !c.right) walker->m_direction = -1;
        // The first physics step decides.
        for (int i = 0; i < 5 && walker->m_rigidbody->velocity().x == 0.0f; ++i)
            eng.RunFrame(1.0 / 60);
        EXPECT_NEAR(walker->m_rigidbody->velocity().x, c.expectedVx, 1e-4f);
        TearDown();
    }
    // One more scene outside the table; the framework's own TearDown clears it away.
    SetUp();
    // No ground under it and full gravity: it walks on at its height.
    GameObject* m = Spawn("ObjectMonsterMoveFlat", {0, 3});
    Seconds(1.0);
    EXPECT_NEAR(m->position().y, 3.0f, 1e-3f);
    EXPECT_NEAR(m->position().x, 2.5f, 0.1f);
    // It turns on reaching a wall and walks back.
    Wall({4.5f, 3}, {0.4f, 3});
    // The wall's face is at 4.3 and the walker turns when its middle is 1.0 away, at 3.3. From 2.5
    // that takes about 0.3 s, and the rest of the second brings it back to about 1.6.
    Seconds(1.0);
    EXPECT_LT(m->GetComponent<ObjectMonsterMoveFlat>()->m_direction, 0);
    EXPECT_LT(m->position().x, 3.9f);
}

TEST_F(MonstersTest, FollowerChasesALevelBallAndRepeatsItsHitWhileTheBallStays) {
    // With no gravity the follower hangs at its height without a floor, and sideways movement
    // comes from its chase alone.
    engine::Physics2D::SetGravity({0, 0});
    GameObject* m = Spawn("ObjectMonsterFollow");
    auto* follow = m->GetComponent<ObjectMonsterFollow>();
    BallAt({-6, 3});  // not level with it
    Seconds(0.2);
    EXPECT_FLOAT_EQ(follow->m_rigidbody2D->velocity().x, 0.0f);
    BallAt({-6, 0});
    Seconds(0.2);
    EXPECT_LT(follow->m_rigidbody2D->velocity().x, -0.5f);

    // The chase is switched off and the follower stopped before the ball is placed relative to it;
    // otherwise it would move and the contact would not hold.
    follow->m_force = 0;
    follow->m_rigidbody2D->SetVelocity({0, 0});
    Seconds(0.05);
    BallAt(m->position() + Vec2{1.0f, 0});
    // A kinematic body is not pushed away by contacts, so the ball stays in the trigger for the
    // whole count.
    ballBody->SetBodyType(engine::RigidbodyType2D::Kinematic);
    Seconds(0.1);
    EXPECT_EQ(MainModel::health, 80) << "at once on entry";
    // This is 0.9 s after entry, just before the repeat; the next check, at 1.2 s, is just after
    // it. The third hit has come by 2.2 s.
    Seconds(0.8);
    EXPECT_EQ(MainModel::health, 80);
    Seconds(0.3);
    EXPECT_EQ(MainModel::health, 60) << "about a second later";
    Seconds(1.0);
    EXPECT_EQ(MainModel::health, 40);
    Seconds(0.5);  // half-way to the next hit
    BallAt({50, 50});
    // The next hit was due about 0.3 s after the ball left, so 1.5 s would show it if it were
    // still pending.
    Seconds(1.5);
    EXPECT_EQ(MainModel::health, 40) << "leaving cancels the pending hit";
    EXPECT_FALSE(follow->m_timer.has_value());
}

TEST_F(MonstersTest, FlyersKeepToTheirRoutesAndTheThreadFollowsTheHangingMonster) {
    GameObject* fly = Spawn("ObjectMonsterFly2", {9, 9});
    auto* f2 = fly->GetComponent<ObjectMonsterFly2>();
    // The route is given before the first frame and lies away from the spawn point (9, 9), so the
    // jump to its first point can be seen.
    f2->m_path = {{0, 0, 0}, {4, 0, 0}};
    f2->m_moveTime = 1.0f;
    // The second argument is the index of the point to replace: the end of the route moves from
    // (4, 0) to (4, 2). Index 5 does not exist, and the route keeps its two points.
    f2->UpdatePath({4, 2, 0}, 1);
    f2->UpdatePath({7, 7, 0}, 5);  // outside the route: ignored
    ASSERT_EQ(f2->GetPath().size(), 2u);
    GameObject* still = Spawn("ObjectMonsterFly1", {-5, 2});  // no route
    // A polyline drawn in the level editor is the route, from where the object was placed.
    auto* drawn = Spawn("ObjectMonsterFly1", {2, 2})->GetComponent<ObjectMonsterFly1>();
    // Drawn points are offsets from the object's place: (3, 1) from (2, 2) becomes (5, 3).
    drawn->SetLevelShape({engine::LevelShape::Kind::Polyline, {}, {{0, 0}, {3, 1}}});
    EXPECT_EQ(drawn->GetPath(), (std::vector<engine::Vec3>{{2, 2, 0}, {5, 3, 0}}));
    GameObject* hang = Spawn("ObjectMonsterMoveUpDown", {20, 10});
    auto* h = hang->GetComponent<ObjectMonsterMoveUpDown>();
    eng.RunFrame(1.0 / 60);
    EXPECT_EQ(fly->position(), (Vec2{0, 0})) << "starts on its first point";
    // One way takes m_moveTime, 1 s here, so the flyer is now at the far end, give or take a
    // frame. Half a second later it is midway back, at x 2.
    Seconds(1.0);
    EXPECT_NEAR(fly->position().x, 4.0f, 0.15f);
    EXPECT_NEAR(fly->position().y, 2.0f, 0.1f);
    Seconds(0.5);
    EXPECT_NEAR(fly->position().x, 2.0f, 0.15f) << "on its way back";
    EXPECT_EQ(still->position(), (Vec2{-5, 2}));

    GameObject* spider = h->m_monster.get();
    // The spider moves inside its parent, so its travel is measured in local height from where it
    // started.
    float dy = std::fabs(spider->localPosition().y - h->m_startPosY);
    EXPECT_GT(dy, 0.5f);
    // The thread is always one unit longer than the distance travelled, while its width stays the
    // same.
    EXPECT_NEAR(h->m_line->size.y, dy + 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(h->m_line->size.x, 0.05f);
    // The spider goes no lower than m_range below its start; the small allowance covers rounding.
    EXPECT_GE(spider->localPosition().y, h->m_startPosY - h->m_range - 1e-3f);
}

}  // namespace
