// The shooter, the bomber and their bullet from the shipped prefabs and skeletons, in a scene
// with real physics: the rhythm of their "attack", where bullets fly, what stops them and what
// they cost the ball.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton_library.h"
#include "engine/anim/tween_manager.h"
#include "engine/audio/audio_source.h"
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
#include "game/core/main_model.h"
#include "game/core/sound_manager.h"
#include "game/enemies/object_monster_fire.h"
#include "game/enemies/object_monster_fire_bullet.h"
#include "game/enemies/object_monster_fly3.h"
#include "game/game_components.h"
#include "game/level/camera_border.h"
#include "game/level/game_controller.h"
#include "game/level/player.h"
#include "tests/game/level_object_scene.h"
#include "tests/test_support.h"

namespace {

using namespace ballrun;
using engine::GameObject;
using engine::Vec2;

class ShootersTest : public test_support::LevelObjectScene {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Open(
            {"ObjectMonsterFire", "ObjectMonsterFly3", "ObjectMonsterFireBullet", "effect-dead"},
            {"monster-fire", "monster-bomber", "bullet", "effect-dead"},
            {"object-enemi-shoot", "object-bullet", "ball-hurt-enemi"}));
    }

    GameObject* Body(const char* tag, Vec2 at, Vec2 size, bool trigger = false) {
        GameObject* o = GameObject::Create(tag);
        o->SetTag(tag);
        o->SetPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return o;
    }
    GameObject* Ball(Vec2 at) {
        GameObject* b = GameObject::Create("ball");
        b->SetTag("Player");
        b->SetLayer(8);
        b->SetPosition(at);
        engine::Rigidbody2D::Def def;
        def.gravityScale = 0.0f;
        def.freezeRotation = true;
        def.freezeX = def.freezeY = true;  // held where the test puts it
        b->AddComponent<engine::Rigidbody2D>(def);
        b->AddComponent<engine::CircleCollider2D>(engine::CircleCollider2D::Def{0.45f, {}, false});
        return b;
    }
    std::vector<ObjectMonsterFireBullet*> Bullets() const {
        std::vector<ObjectMonsterFireBullet*> out;
        for (auto* b : scene->FindObjectsOfType<ObjectMonsterFireBullet>())
            if (!b->gameObject()->destroying()) out.push_back(b);
        return out;
    }
    // Plays until the first bullet is out (at most `limit` s); the seconds it took, or −1.
    double UntilABullet(double limit) {
        return Until([this] { return !Bullets().empty(); }, limit);
    }
};

// The shot leaves at "attackready", `m_timeShoot` plus 0.3 s into the rhythm, and again every
// wait plus the length of "attack"; it flies left at its speed from the muzzle, or right from
// a shooter turned round.
TEST_F(ShootersTest, AShooterFiresAtTheRhythmOfItsAttackAwayFromTheWayItFaces) {
    struct Case {
        bool flip;
        float sign;
    } cases[] = {{false, -1.0f}, {true, +1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flip ? "turned round" : "facing left");
        SetUp();
        GameObject* root = Make("ObjectMonsterFire", {0, 0});
        auto* shooter = root->GetComponent<ObjectMonsterFire>();
        shooter->m_timeShoot = 1.0f;
        shooter->m_bulletSpeed = 4.0f;
        shooter->m_flip = c.flip;
        const double first = UntilABullet(3);
        EXPECT_NEAR(first, 1.0 + 0.3, 0.05);
        ASSERT_EQ(Bullets().size(), 1u);
        engine::Handle<GameObject> bullet = Bullets().front()->gameObject();
        const Vec2 muzzle = shooter->m_shootPoint->position();
        EXPECT_NEAR(muzzle.x, c.sign * 0.72f, 1e-4f);
        Seconds(0.5);
        ASSERT_TRUE(bullet);
        EXPECT_NEAR(bullet->position().x, muzzle.x + c.sign * 2.0f, 0.1f);
        EXPECT_NEAR(bullet->position().y, muzzle.y, 1e-4f);
        EXPECT_EQ(Heard("object-enemi-shoot"), 1);
        Seconds(1.0 + 0.6 - 0.5 - 0.02);
        EXPECT_EQ(Bullets().size(), 1u);
        Seconds(0.05);
        EXPECT_EQ(Bullets().size(), 2u) << "every wait plus the length of the attack";
        TearDown();
    }
}

// Only the ball, the ground, walls and boxes stop a bullet; the ball pays the bullet's damage,
// not the shooter's contact damage. A trigger it crosses or a body it is nudged by leaves it
// on its line. A burst plays out and the bullet goes.
TEST_F(ShootersTest, BulletsStopAtTheBallTheGroundWallsAndBoxesOnly) {
    GameObject* root = Make("ObjectMonsterFire", {0, 0});
    auto* shooter = root->GetComponent<ObjectMonsterFire>();
    shooter->m_timeShoot = 0.2f;
    shooter->m_damage = 35;
    shooter->m_healthReducee = 5;
    shooter->m_bulletSpeed = 10.0f;
    Body("coin", {-3, 0}, {1, 1}, true);
    Body("", {-5, 0.6f}, {1, 1});  // solid, not one of the four: a nudge
    Ball({-8, 0});
    ASSERT_GE(UntilABullet(2), 0.0);
    engine::Handle<GameObject> first = Bullets().front()->gameObject();
    Seconds(0.9);
    EXPECT_EQ(MainModel::health, 65) << "the bullet's damage";
    EXPECT_EQ(Heard("object-bullet"), 1);
    EXPECT_TRUE(first) << "bursting";
    Seconds(0.4);
    EXPECT_FALSE(first) << "gone once its burst has played";

    struct Case {
        const char* tag;
    } stops[] = {{"ground"}, {"wall"}, {"object-box"}};
    for (const auto& c : stops) {
        SCOPED_TRACE(c.tag);
        GameObject* block = Body(c.tag, {-2, 0}, {0.5f, 2});
        for (auto* b : Bullets())
            engine::GameObject::Destroy(b->gameObject());
        Frames(1);
        ASSERT_GE(UntilABullet(2), 0.0);
        engine::Handle<GameObject> b = Bullets().front()->gameObject();
        Seconds(0.3);
        EXPECT_TRUE(Bullets().empty() || Bullets().front()->m_dead);
        EXPECT_LT(b ? b->position().x : -2.0f, -1.0f) << "burst at the block";
        engine::GameObject::Destroy(block);
        Frames(1);
    }
    EXPECT_EQ(MainModel::health, 65);
}

// Killing the shooter while "attack" plays, before "attackready", keeps that shot in; a bullet
// fired before still flies and hurts. The death effect follows "dead".
TEST_F(ShootersTest, AShooterKilledMidAttackFiresNoMoreButItsBulletFliesOn) {
    GameObject* root = Make("ObjectMonsterFire", {0, 0});
    engine::Handle<GameObject> handle = root;
    auto* shooter = root->GetComponent<ObjectMonsterFire>();
    shooter->m_timeShoot = 0.5f;
    shooter->m_bulletSpeed = 4.0f;
    GameObject* ball = Ball({30, 0});
    ASSERT_GE(UntilABullet(2), 0.0);  // the first shot is out
    Seconds(0.6 + 0.5 - 0.3 + 0.1);   // rest of its attack, the wait, and into the next attack
    ASSERT_EQ(Bullets().size(), 1u);
    ball->SetPosition({0, 1.1f});  // onto the weak spot, clear of the body
    Seconds(0.1);
    EXPECT_TRUE(shooter->IsDead());
    EXPECT_EQ(MainModel::health, 100) << "the weak spot costs nothing";
    EXPECT_EQ(Heard("ball-hurt-enemi"), 1);
    ball->SetPosition({-5.5f, 0});  // in the way of the first bullet
    Seconds(0.6);
    EXPECT_FALSE(handle) << "gone once \"dead\" has played";
    EXPECT_EQ(scene->FindObjectsOfType<EffectDead>().size(), 1u);
    Seconds(0.9);
    EXPECT_EQ(MainModel::health, 80) << "the bullet already out still hurts";
    EXPECT_TRUE(Bullets().empty()) << "no shot after the death";
}

// The bomber drops bullets straight down, also while hovering with no route; killed, it leaves
// its effect at once.
TEST_F(ShootersTest, ABomberDropsBulletsDownAndDiesAtOnce) {
    GameObject* root = Make("ObjectMonsterFly3", {2, 6});
    auto* bomber = root->GetComponent<ObjectMonsterFly3>();
    bomber->m_timeShoot = 0.5f;
    bomber->m_bulletSpeed = 6.0f;
    Body("ground", {2, -0.5f}, {20, 1});
    const double first = UntilABullet(2);
    EXPECT_NEAR(first, 0.5 + 0.25, 0.05);
    engine::Handle<GameObject> bullet = Bullets().front()->gameObject();
    const Vec2 from = bullet->position();
    Seconds(0.5);
    ASSERT_TRUE(bullet);
    EXPECT_NEAR(bullet->position().y, from.y - 3.0f, 0.1f);
    EXPECT_NEAR(bullet->position().x, from.x, 1e-4f);
    EXPECT_EQ(root->position(), (Vec2{2, 6})) << "no route: it hovers";
    Seconds(0.6);
    EXPECT_GE(Heard("object-bullet"), 1) << "burst on the ground";

    engine::Handle<GameObject> handle = root;
    Ball({2, 6.6f});
    Frames(2);
    EXPECT_EQ(Heard("ball-hurt-enemi"), 1);
    EXPECT_FALSE(handle) << "gone in the frame it died";
    EXPECT_EQ(scene->FindObjectsOfType<EffectDead>().size(), 1u);
}

// Bullets keep game time: while it is stopped they hang where they are and go on along their
// line afterwards. A bullet that leaves the level (a camera border) goes without a burst.
TEST_F(ShootersTest, BulletsStopWithGameTimeAndGoWhenTheyLeaveTheLevel) {
    GameObject* root = Make("ObjectMonsterFire", {0, 0});
    root->GetComponent<ObjectMonsterFire>()->m_timeShoot = 0.2f;
    GameObject* border = Body("", {-12, 0}, {2, 20}, true);
    border->SetLayer(CameraBorder::kLayer);
    border->AddComponent<CameraBorder>();
    ASSERT_GE(UntilABullet(2), 0.0);
    engine::Handle<GameObject> bullet = Bullets().front()->gameObject();
    Seconds(0.4);
    const Vec2 at = bullet->position();
    engine::Time::SetTimeScale(0.0f);
    Seconds(1.0);
    EXPECT_EQ(bullet->position(), at);
    engine::Time::SetTimeScale(1.0f);
    Seconds(0.4);
    EXPECT_NEAR(bullet->position().x, at.x - 2.0f, 0.1f) << "on its line again";
    Seconds(2.0);
    EXPECT_FALSE(bullet) << "gone at the border";
    EXPECT_EQ(Heard("object-bullet"), 0);
}

}  // namespace
