// Elevators, clouds, islands, spike strips, falling spikes, pillars and the rail's cart from the
// shipped prefabs, in a scene with real physics, tweens and skeletons.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_library.h"
#include "engine/anim/tween_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/content/object_builder.h"
#include "engine/content/prefab_library.h"
#include "engine/content/tiled_level_builder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/area_effector2d.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/main_model.h"
#include "game/core/sound_manager.h"
#include "game/game_components.h"
#include "game/level/character_controller2d.h"
#include "game/level/game_controller.h"
#include "game/level/player.h"
#include "game/objects/mechanism_check.h"
#include "game/objects/objec_pillar.h"
#include "game/objects/object_car.h"
#include "game/objects/object_car_truckle.h"
#include "game/objects/object_cloud.h"
#include "game/objects/object_elevator.h"
#include "game/objects/object_flax.h"
#include "game/objects/object_flax_fall.h"
#include "game/objects/object_island.h"
#include "tests/game/level_object_scene.h"
#include "tests/test_support.h"

namespace {

using namespace ballrun;
using engine::GameObject;
using engine::Vec2;

class PlatformsTest : public test_support::LevelObjectScene {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Open(
            {"Elevator", "Cloud", "Island", "Flax", "FlaxFall", "Pillar", "Car", "effect-shatter"},
            {"cloud", "island", "effect-shatter"},
            {"object-elevator", "object-cloud-out", "object-cloud-in"}));
    }

    // The ball: a "Player" body with the ball component, weightless unless `gravity` is given.
    GameObject* Ball(Vec2 at, float gravity = 0.0f) {
        GameObject* b = GameObject::Create("ball");
        b->SetTag("Player");
        b->SetLayer(8);
        b->SetPosition(at);
        engine::Rigidbody2D::Def def;
        def.gravityScale = gravity;
        def.freezeRotation = true;
        ballBody = b->AddComponent<engine::Rigidbody2D>(def);
        b->AddComponent<engine::CircleCollider2D>(engine::CircleCollider2D::Def{0.45f, {}, false});
        b->AddComponent<Player>();
        return b;
    }
    GameObject* Floor(float top, float x = 0.0f, float width = 80.0f) {
        GameObject* f = GameObject::Create("floor");
        f->SetTag("ground");
        f->SetLayer(9);
        f->SetPosition({x, top - 0.5f});
        f->AddComponent<engine::BoxCollider2D>()->SetSize({width, 1});
        return f;
    }

    engine::Rigidbody2D* ballBody = nullptr;
};

// --- elevator ------------------------------------------------------------------------------

// "On" sends the floor up over the whole trip time, the same state again is ignored, a trip
// turned round half way takes half the time back; the cog turns and the motor hums only while
// the floor moves.
TEST_F(PlatformsTest, TheElevatorFollowsChangesOfStateAndTurnsRoundPartWay) {
    GameObject* root = Make("Elevator", {0, 0});
    auto* lift = root->GetComponent<ObjectElevator>();
    lift->m_key = "lift";
    lift->m_height = 5.1f;  // a trip of 4 units
    lift->m_time = 2.0f;
    GameObject* floor = lift->m_floor.get();
    GameObject* gear = lift->m_gear.get();
    Frames(1);
    EXPECT_FLOAT_EQ(floor->localPosition().y, ObjectElevator::MIN_Y);
    EXPECT_EQ(lift->GetTopPos(), (Vec2{0, 4.5f}));

    GameController::DoTrigger("lift", false);  // already off: nothing
    Seconds(0.5);
    EXPECT_FLOAT_EQ(floor->localPosition().y, ObjectElevator::MIN_Y);
    EXPECT_EQ(Heard("object-elevator"), 0);

    GameController::DoTrigger("lift", true);
    Seconds(1.0);
    EXPECT_NEAR(floor->localPosition().y, 2.5f, 0.1f) << "half way after half the time";
    EXPECT_EQ(Looping("object-elevator"), 1);
    const float turned = gear->localRotation();
    EXPECT_LT(turned, -100.0f) << "the cog turns while going up";
    GameController::DoTrigger("lift", true);   // the same state again: ignored
    GameController::DoTrigger("lift", false);  // back down from half way
    Seconds(0.5);
    EXPECT_NEAR(floor->localPosition().y, 1.5f, 0.1f);
    Seconds(0.55);
    EXPECT_FLOAT_EQ(floor->localPosition().y, ObjectElevator::MIN_Y) << "back in half the time";
    EXPECT_EQ(Looping("object-elevator"), 0);
    const float stopped = gear->localRotation();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(gear->localRotation(), stopped) << "the cog stops with the floor";
}

// An elevator that starts at the top goes down on "on"; drawn as a rectangle, its height is
// the rectangle's and it stands on the rectangle's bottom.
TEST_F(PlatformsTest, AnElevatorDrawnAtTheTopGoesDownOnOn) {
    GameObject* level = BuildMap(R"(
          {"id": 1, "name": "lift", "type": "Elevator", "x": 64, "y": 64, "width": 96,
           "height": 192, "rotation": 0, "visible": true, "properties": [
             {"name": "m_key", "type": "string", "value": "down"},
             {"name": "m_topToBot", "type": "bool", "value": true},
             {"name": "m_time", "type": "float", "value": 1}]})",
                                 "lift.tmj");
    ASSERT_NE(level, nullptr);
    auto* lift = level->GetComponentInChildren<ObjectElevator>();
    ASSERT_NE(lift, nullptr);
    EXPECT_FLOAT_EQ(lift->GetHeight(), 6.0f);
    EXPECT_NEAR(lift->gameObject()->position().y, 10.0f - 8.0f, 1e-4f) << "the rectangle's bottom";
    EXPECT_NEAR(lift->m_floor->localPosition().y, 6.0f - 1.1f + 0.5f, 1e-4f) << "at the top";
    Frames(1);
    GameController::DoTrigger("down", true);
    Seconds(1.1);
    EXPECT_FLOAT_EQ(lift->m_floor->localPosition().y, ObjectElevator::MIN_Y);
}

// The ball standing on the floor is its child while it stays in the floor's trigger and is
// carried up with it; stepping off gives it back to its usual parent.
TEST_F(PlatformsTest, TheElevatorFloorCarriesTheBallUp) {
    Floor(0, -20, 20);
    GameObject* root = Make("Elevator", {0, -1});  // the floor's top flush with the ground
    auto* lift = root->GetComponent<ObjectElevator>();
    lift->m_key = "lift";
    lift->m_time = 1.5f;
    GameObject* ball = Ball({0, 0.5f}, 3.0f);
    Seconds(0.3);
    EXPECT_EQ(ball->parent(), lift->m_floor.get());
    GameController::DoTrigger("lift", true);
    Seconds(1.7);
    EXPECT_NEAR(ball->position().y, 0.5f + 2.9f, 0.1f) << "carried up the whole trip";
    EXPECT_EQ(ball->parent(), lift->m_floor.get());
    ball->SetPosition({-10, 0.5f});
    Seconds(0.2);
    EXPECT_EQ(ball->parent(), nullptr);
}

// --- cloud ---------------------------------------------------------------------------------

// Jumping up through a cloud is no landing; landing starts the countdown, it gives way after
// `m_timeShow`, stays away `m_timeHide` and forms again. A ball that left during the countdown
// ends the cycle; one that stayed makes it crumble again.
TEST_F(PlatformsTest, ACloudCrumblesAfterALandingAndFormsAgain) {
    GameObject* root = Make("Cloud", {0, 0});
    auto* cloud = root->GetComponent<ObjectCloud>();
    cloud->m_timeShow = 1.0f;
    cloud->m_timeHide = 0.5f;
    GameObject* ball = Ball({0, -2});
    Frames(2);
    ballBody->SetVelocity({0, 6});  // from below, rising through it
    Seconds(0.6);
    ASSERT_GT(ball->position().y, 0.8f);
    EXPECT_EQ(cloud->m_state, ObjectCloud::State::Idle);

    ballBody->SetGravityScale(1.0f);  // falls back onto it
    ballBody->SetVelocity({0, 0});
    const double landed = Until([&] { return cloud->m_state == ObjectCloud::State::Awake; }, 2);
    EXPECT_GT(landed, 0.0);
    Seconds(0.2);
    EXPECT_NEAR(ball->position().y, 0.25f + 0.45f, 0.05f) << "resting on top";
    ball->SetPosition({10, 0.7f});  // steps off during the countdown
    const double gone = Until([&] { return cloud->m_state == ObjectCloud::State::Hide; }, 2);
    EXPECT_NEAR(0.2 + gone, 1.0, 0.05) << "leaving does not stop the crumbling";
    EXPECT_FALSE(cloud->m_loop);
    EXPECT_FALSE(cloud->m_collider->enabled());
    EXPECT_EQ(Heard("object-cloud-out"), 1);
    const double back = Until([&] { return cloud->m_collider->enabled(); }, 3);
    EXPECT_NEAR(back, 0.4 + 0.5, 0.05) << "\"off\" plays, then it stays away";
    EXPECT_EQ(Heard("object-cloud-in"), 1);
    EXPECT_GT(Until([&] { return cloud->m_state == ObjectCloud::State::Idle; }, 2), 0.0)
        << "formed again, waiting";

    ball->SetPosition({0, 1.0f});  // lands and stays: it cycles
    ballBody->SetVelocity({0, 0});
    EXPECT_GT(Until([&] { return cloud->m_state == ObjectCloud::State::Hide; }, 2), 0.0);
    EXPECT_TRUE(cloud->m_loop);
    ballBody->SetGravityScale(0.0f);
    ballBody->SetVelocity({0, 0});
    ball->SetPosition({20, 0});
    Seconds(2.5);
    EXPECT_EQ(Heard("object-cloud-out"), 3) << "a second crumble with nobody on it";
}

// --- island --------------------------------------------------------------------------------

// An island walks its route back and forth in its season's look; the ball on it is its child
// and runs relative to it, carried along as it moves.
TEST_F(PlatformsTest, AnIslandCarriesTheBallAlongItsRoute) {
    GameObject* root = Make("Island", {0, 0});
    auto* island = root->GetComponent<ObjectIsland>();
    island->m_path = {{0, 0, 0}, {6, 0, 0}};
    island->m_moveTime = 2.0f;
    island->m_spriteType = ObjectIsland::Type::Winter;
    Frames(1);
    auto* view = root->GetComponentInChildren<engine::SkeletonAnimation>();
    ASSERT_TRUE(view && view->skeleton() && view->skeletonData());
    const engine::AttachmentData* cap =
        view->skeleton()->GetAttachment(view->skeletonData()->FindSlot("cap"));
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->ColorAt(0, {}), engine::Color::FromHexOr("#F4F8FF", {})) << "snow";

    GameObject* ball = Ball({-1.0f, 0.75f}, 3.0f);
    auto* motor = ball->AddComponent<CharacterController2D>();
    motor->m_rigidbody2D = ballBody;
    motor->m_collider = ball->GetComponent<engine::CircleCollider2D>();
    motor->m_groundLayer = 1u << 9;
    motor->m_maxVelocity = 1.0f;  // slower than the island (3 units/s)
    GameController::ReadyPlay();
    Seconds(1.0);
    EXPECT_EQ(ball->parent(), root);
    EXPECT_NEAR(ball->position().x - root->position().x, 0.0f, 0.3f)
        << "about one unit along the island in a second, whatever the island did";
    const float before = ball->position().x - root->position().x;
    Seconds(0.9);
    EXPECT_NEAR(root->position().x, 5.7f, 0.1f);
    // Its own run, less what rolling on any floor costs it; without the ride it would have
    // lost 1.8 units to the island.
    EXPECT_NEAR(ball->position().x - root->position().x - before, 0.75f, 0.2f);
    EXPECT_EQ(ball->parent(), root);
}

// --- spike strip, falling spike, pillar ------------------------------------------------------

// A strip sized in the level spreads its halves over its width and sets their force; the
// spikes hurt on each entry and throw the ball up off them.
TEST_F(PlatformsTest, ASpikeStripHurtsOnEachEntryAndThrowsTheBallOff) {
    Floor(0);
    GameObject* root = Make("Flax", {0, 0});
    auto* strip = root->GetComponent<ObjectFlax>();
    strip->m_width = 4.0f;
    strip->m_forceMagnitude = 150;
    strip->ResizeWidth();
    strip->UpdateForce();
    EXPECT_FLOAT_EQ(strip->m_left->size().x, 2.0f);
    EXPECT_FLOAT_EQ(strip->m_left->gameObject()->localPosition().x, -1.0f);
    EXPECT_FLOAT_EQ(strip->m_right->gameObject()->localPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(
        strip->m_right->gameObject()->GetComponent<engine::AreaEffector2D>()->forceMagnitude,
        150.0f);
    const auto& teeth = strip->m_item->points;
    ASSERT_FALSE(teeth.empty());
    float lo = 1e9f, hi = -1e9f;
    for (Vec2 p : teeth) {
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
    }
    EXPECT_FLOAT_EQ(hi - lo, 4.0f) << "the spikes are as wide as the strip";

    GameObject* ball = Ball({-6, 0.5f}, 3.0f);
    Frames(2);
    ball->SetPosition({-1.0f, 0.5f});
    float top = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        top = std::max(top, ball->position().y);
    }
    EXPECT_EQ(MainModel::health, 80);
    EXPECT_GT(top, 2.0f) << "thrown up off the spikes";
    EXPECT_LT(top, 6.0f) << "about a jump, not into the sky";
    ball->SetPosition({-6, 0.5f});
    Frames(3);
    ball->SetPosition({1.0f, 0.5f});
    Frames(3);
    EXPECT_EQ(MainModel::health, 60) << "each entry hurts again";
}

// A falling spike finds the floor below: its column reaches down to it. The ball entering the
// column makes it drop after the delay; landing on the floor it shatters without hurting, on
// the ball it hurts once; either way its shatter stays behind. With no floor the column is as
// the content made it.
TEST_F(PlatformsTest, AFallingSpikeDropsOnTheBallsPassingAndShattersOnWhatItMeets) {
    Floor(0, 0, 20);
    GameObject* hangs = Make("FlaxFall", {0, 6});
    GameObject* lonely = Make("FlaxFall", {40, 6});  // nothing below it
    auto* spike = hangs->GetComponent<ObjectFlaxFall>();
    spike->m_timeDelay = 0.5f;
    engine::BoxCollider2D* column = spike->m_bodyBox.get();
    const Vec2 lonelySize = lonely->GetComponent<ObjectFlaxFall>()->m_bodyBox->size();
    Frames(1);
    EXPECT_NEAR(column->size().y, 6.0f, 1e-3f);
    EXPECT_NEAR(column->offset().y, -3.0f, 1e-3f);
    EXPECT_EQ(lonely->GetComponent<ObjectFlaxFall>()->m_bodyBox->size(), lonelySize);

    GameObject* ball = Ball({-5, 0.5f});
    Frames(2);
    ball->SetPosition({0.3f, 0.5f});  // passes under it
    Frames(2);
    ball->SetPosition({-5, 0.5f});
    EXPECT_TRUE(spike->IsFall());
    EXPECT_FALSE(column->enabled());
    Seconds(0.4);
    EXPECT_NEAR(spike->m_bodyRigid->gameObject()->position().y, 6.0f, 1e-3f) << "waits";
    engine::Handle<GameObject> handle = hangs;
    Seconds(1.5);
    EXPECT_FALSE(handle) << "shattered on the floor";
    EXPECT_EQ(MainModel::health, 100);
    EXPECT_EQ(scene->FindObjectsOfType<EffectJump>().size(), 1u) << "its shatter plays";

    // The next one falls on the ball waiting below it.
    engine::Handle<GameObject> second = Make("FlaxFall", {5, 6});
    Frames(1);
    ball->SetPosition({5, 0.5f});
    Seconds(1.5);
    EXPECT_EQ(MainModel::health, 80) << "hurts once";
    EXPECT_FALSE(second) << "shattered on the ball";
}

TEST_F(PlatformsTest, APillarHurtsOnEachEntryAndTakesTheSizeItIsDrawn) {
    GameObject* level = BuildMap(R"(
          {"id": 1, "name": "cactus", "type": "Pillar", "x": 64, "y": 128, "width": 48,
           "height": 128, "rotation": 0, "visible": true, "properties": [
             {"name": "m_healthReduce", "type": "int", "value": 30}]})",
                                 "pillar.tmj");
    ASSERT_NE(level, nullptr);
    auto* pillar = level->GetComponentInChildren<ObjecPillar>();
    ASSERT_NE(pillar, nullptr);
    EXPECT_EQ(pillar->gameObject()->GetComponent<engine::BoxCollider2D>()->size(),
              (Vec2{1.5f, 4.0f}));
    EXPECT_EQ(pillar->m_body->size, (Vec2{1.5f, 4.0f}));
    const Vec2 at = pillar->gameObject()->position();  // the rectangle's centre: (2.75, 4)
    EXPECT_NEAR(at.x, 2.75f, 1e-4f);
    GameObject* ball = Ball({at.x - 5, at.y});
    Frames(2);
    ball->SetPosition({at.x - 1.1f, at.y + 1.5f});
    Frames(3);
    EXPECT_EQ(MainModel::health, 70);
    ball->SetPosition({at.x - 5, at.y});
    Frames(2);
    ball->SetPosition({at.x + 1.1f, at.y - 1.5f});
    Frames(3);
    EXPECT_EQ(MainModel::health, 40);
}

// --- rail and cart -------------------------------------------------------------------------

// A ball landing on the cart rides it as its child; rolling off, it is back with its usual
// parent, upright and at scale 1. The cart stays where it is all the while.
TEST_F(PlatformsTest, TheCartCarriesTheBallAsARestingPlatform) {
    GameObject* root = Make("Car", {0, 0});
    auto* rail = root->GetComponent<ObjectCar>();
    rail->UpdatePos({2, 0}, {10, 0});
    EXPECT_EQ(rail->GetStartPoint(), (Vec2{2, 0}));
    EXPECT_EQ(rail->GetEndPoint(), (Vec2{10, 0}));
    EXPECT_FLOAT_EQ(rail->m_line->size.x, 8.0f);
    GameObject* cart = rail->m_truckle.get();
    auto* truckle = cart->GetComponent<ObjectCarTruckle>();
    GameObject* body = truckle->m_truckle.get();
    Frames(1);
    const Vec2 rest = body->position();
    GameObject* ball = Ball({rest.x, rest.y + 1.5f}, 3.0f);
    Seconds(0.5);
    EXPECT_EQ(ball->parent(), cart);
    EXPECT_TRUE(truckle->m_start);
    ball->SetLocalScale({1.2f, 0.8f});  // squashed on landing, say
    ballBody->SetVelocity({7, 0});
    Seconds(0.8);
    EXPECT_EQ(ball->parent(), nullptr) << "rolled off: back with its usual parent";
    EXPECT_EQ(ball->localScale(), (Vec2{1, 1}));
    EXPECT_FLOAT_EQ(ball->localRotation(), 0.0f);
    EXPECT_FALSE(truckle->m_start);
    EXPECT_EQ(body->position(), rest) << "the cart never moves";
    EXPECT_FLOAT_EQ(truckle->m_wheelLeft->localRotation(), 0.0f);
}

// --- level check ---------------------------------------------------------------------------

TEST_F(PlatformsTest, ElevatorsWithoutKeysAndIslandsThatCannotMoveAreReported) {
    GameObject* level = GameObject::Create("level");
    auto place = [&](const char* prefab, const char* name) { return Place(level, prefab, name); };
    place("Elevator", "keyless lift");
    place("Island", "stuck island");
    place("Island", "one-point island")->GetComponent<ObjectIsland>()->m_path = {{1, 1, 0}};
    place("Island", "moving island")->GetComponent<ObjectIsland>()->m_path = {{0, 0, 0}, {4, 0, 0}};
    engine::LogCapture log;
    EXPECT_EQ(MechanismCheck::Warn(*level, "x.tmj"),
              (std::vector<std::string>{
                  "x.tmj: ObjectElevator 'keyless lift' has no key string: nothing works it",
                  "x.tmj: ObjectIsland 'stuck island' has a path of 0 point(s): it does not move",
                  "x.tmj: ObjectIsland 'one-point island' has a path of 1 point(s): it does not "
                  "move",
              }));
}

}  // namespace
