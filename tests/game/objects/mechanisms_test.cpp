// Doors, key locks, levers and pressure plates from the shipped prefabs, in a scene with real
// physics and tweens: everything they send and hear goes through the level hub by key string.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/skeleton_library.h"
#include "engine/anim/tween_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/content/object_builder.h"
#include "engine/content/prefab_library.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/main_model.h"
#include "game/core/sound_manager.h"
#include "game/game_components.h"
#include "game/level/game_controller.h"
#include "game/level/game_play_scene.h"
#include "game/level/player.h"
#include "game/objects/mechanism_check.h"
#include "game/objects/object_door.h"
#include "game/objects/object_door_key.h"
#include "game/objects/object_key.h"
#include "game/objects/object_switch.h"
#include "game/objects/object_switch_press.h"
#include "game/objects/seesaw_hinge.h"
#include "tests/game/level_object_scene.h"
#include "tests/test_support.h"

namespace {

using namespace ballrun;
using engine::GameObject;
using engine::Vec2;
using Triggers = std::vector<std::pair<std::string, bool>>;

class MechanismsTest : public test_support::LevelObjectScene {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            Open({"Door", "DoorKey", "Key", "Switch", "SwitchPress", "Box"},
                 {"door", "switch-press", "star"},
                 {"object-door-switch", "object-switch", "object-switch-press", "collect-item"}));
        m_sub = GameController::triggerEvent.Subscribe(
            [this](const std::string& k, bool s) { triggers.emplace_back(k, s); });
    }
    void TearDown() override {
        m_sub.reset();
        GamePlayScene::keyTarget.reset();
        LevelObjectScene::TearDown();
    }

    // A weightless "Player" body the test places by hand; with `player` it also carries the
    // ball component, whose usual parent is the scene root.
    GameObject* Ball(Vec2 at, bool player = false, const char* tag = "Player") {
        GameObject* b = GameObject::Create("ball");
        b->SetTag(tag);
        b->SetLayer(8);
        b->SetPosition(at);
        engine::Rigidbody2D::Def def;
        def.gravityScale = 0.0f;
        def.freezeRotation = true;
        b->AddComponent<engine::Rigidbody2D>(def);
        b->AddComponent<engine::CircleCollider2D>(engine::CircleCollider2D::Def{0.45f, {}, false});
        if (player) b->AddComponent<Player>();
        return b;
    }
    // The lever's plank, left for the test to turn by hand.
    GameObject* HandTurned(ObjectSwitch* lever, float rotation) {
        GameObject* plank = lever->m_switchJoin.get();
        plank->GetComponent<SeesawHinge>()->SetEnabled(false);
        plank->SetLocalRotation(rotation);
        return plank;
    }

    Triggers triggers;
    engine::Subscription m_sub;
};

// --- door ----------------------------------------------------------------------------------

// Every trigger with the door's key toggles it, whatever the state sent; the way is blocked
// from the start of a closing until an opening has gone all the way; a trigger mid-way turns
// the panel round from where it is.
TEST_F(MechanismsTest, ADoorTogglesOnEachOfItsTriggersAndBlocksUntilFullyOpen) {
    GameObject* root = Make("Door", {0, 0});
    auto* door = root->GetComponent<ObjectDoor>();
    door->m_key = "gate";
    GameObject* panel = door->m_door.get();
    engine::BoxCollider2D* block = door->m_collider.get();
    ASSERT_TRUE(panel && block);
    const float closedY = panel->localPosition().y;
    Frames(1);
    EXPECT_EQ(door->m_sprite->maskInteraction, engine::SpriteMaskInteraction::VisibleInsideMask);

    GameController::DoTrigger("Gate", true);  // other strings, even by case, are not its key
    GameController::DoTrigger("other", true);
    Seconds(1.2);
    EXPECT_FALSE(door->m_state);
    EXPECT_TRUE(block->enabled());

    GameController::DoTrigger("gate", false);  // the state is not looked at: it opens
    Seconds(0.5);
    EXPECT_TRUE(door->m_state);
    EXPECT_TRUE(block->enabled()) << "blocks until the panel is all the way up";
    EXPECT_EQ(Looping("object-door-switch"), 1);
    Seconds(0.6);
    EXPECT_NEAR(panel->localPosition().y, closedY + 4.0f, 1e-4f);
    EXPECT_FALSE(block->enabled());
    EXPECT_EQ(Looping("object-door-switch"), 0) << "the motion sound stops with the panel";

    GameController::DoTrigger("gate", true);  // closes: blocked at once
    EXPECT_TRUE(block->enabled());
    Seconds(0.5);
    const float midway = panel->localPosition().y;
    EXPECT_LT(midway, closedY + 4.0f);
    EXPECT_GT(midway, closedY);
    GameController::DoTrigger("gate", true);  // turns round mid-way and opens again
    Frames(2);
    EXPECT_GT(panel->localPosition().y, midway);
    EXPECT_TRUE(block->enabled());
    Seconds(1.1);
    EXPECT_TRUE(door->m_state);
    EXPECT_FALSE(block->enabled());

    engine::GameObject::Destroy(root);
    Frames(1);
    GameController::DoTrigger("gate", true);  // gone: nothing hears it any more
    EXPECT_EQ(GameController::triggerEvent.SubscriberCount(), 1u);
}

// --- key lock ------------------------------------------------------------------------------

// A lock does nothing for a ball without its key; holding it, staying in the zone calls it
// exactly once; the key flying in opens every lock of its string for good and toggles a door
// of the same string. A lock whose key is held but has no key object left never opens.
TEST_F(MechanismsTest, AKeyLockCallsItsHeldKeyOnceAndOpensForGoodWhenItArrives) {
    auto* slot = GameObject::Create("KeySlot");
    slot->SetPosition({0, 8});
    GamePlayScene::keyTarget = slot;
    GameObject* lockObject = Make("DoorKey", {10, 0});
    auto* lock = lockObject->GetComponent<ObjectDoorKey>();
    lock->m_key = "red";
    GameObject* twinObject = Make("DoorKey", {30, 0});
    auto* twin = twinObject->GetComponent<ObjectDoorKey>();
    twin->m_key = "red";
    GameObject* lonelyObject = Make("DoorKey", {70, 0});
    auto* lonely = lonelyObject->GetComponent<ObjectDoorKey>();
    lonely->m_key = "blue";
    GameObject* doorObject = Make("Door", {50, 0});
    doorObject->GetComponent<ObjectDoor>()->m_key = "red";
    GameObject* key = Make("Key", {2, 1});
    key->GetComponent<ObjectKey>()->m_key = "red";
    int calls = 0;
    auto counter =
        GameController::keyActiveEvent.Subscribe([&](const std::string&, Vec2) { ++calls; });
    GameObject* ball = Ball({8.5f, 1});  // in the zone, no key
    Seconds(0.5);
    EXPECT_EQ(calls, 0);

    ball->SetPosition({2, 1});  // takes the key; held once its burst has played
    Seconds(1.0);
    ASSERT_TRUE(MainModel::HasKey("red"));
    ball->SetPosition({8.5f, 1});
    Seconds(0.2);
    EXPECT_EQ(calls, 1) << "staying in the zone calls the key once";
    EXPECT_FALSE(lock->m_stop) << "shut until the key lands";
    Seconds(0.5);
    EXPECT_EQ(triggers, (Triggers{{"red", true}}));
    EXPECT_TRUE(lock->m_stop);
    EXPECT_TRUE(twin->m_stop) << "every lock of the string opens";
    EXPECT_TRUE(doorObject->GetComponent<ObjectDoor>()->m_state) << "its door toggled too";
    EXPECT_EQ(Looping("object-door-switch"), 3);
    Seconds(0.6);
    for (ObjectDoorKey* l : {lock, twin}) {
        EXPECT_NEAR(l->m_top->localPosition().y, ObjectDoorKey::kOpenY, 1e-4f);
        EXPECT_NEAR(l->m_bot->localPosition().y, -ObjectDoorKey::kOpenY, 1e-4f);
        EXPECT_FALSE(l->m_topCollider->enabled());
        EXPECT_FALSE(l->m_botCollider->enabled());
        EXPECT_FALSE(l->m_collider->enabled());
    }
    EXPECT_EQ(Looping("object-door-switch"), 1) << "the door's panel still rises";
    GameController::DoTrigger("red", false);  // a later trigger does not close an open lock
    Seconds(0.6);
    EXPECT_NEAR(lock->m_top->localPosition().y, ObjectDoorKey::kOpenY, 1e-4f);

    MainModel::AddKey("blue");  // held, but no key object carries it
    ball->SetPosition({68.5f, 1});
    Seconds(1.0);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(lonely->m_stop);
    EXPECT_TRUE(lonely->m_topCollider->enabled());
}

// --- lever ---------------------------------------------------------------------------------

TEST_F(MechanismsTest, TheLeverReadsItsTiltWithHysteresis) {
    struct Case {
        float rotation;
        float reading;
    } cases[] = {{0, 90},   {45, 130}, {40, 130}, {-10, 80},  {350, 80},
                 {-40, 50}, {320, 50}, {-60, 40}, {-90, 130}, {180, 130}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ObjectSwitch::TiltReading(c.rotation), c.reading) << c.rotation;

    GameObject* root = Make("Switch", {0, 0});
    auto* lever = root->GetComponent<ObjectSwitch>();
    lever->m_keys = {"a", "b"};
    GameObject* plank = HandTurned(lever, 0);
    Frames(1);
    ObjectSwitch::s_masterEvent.Raise(root);
    struct Step {
        float rotation;
        bool on;
        Triggers sent;
    } steps[] = {{0, false, {}},  {45, true, {{"a", true}, {"b", true}}},     {-10, true, {}},
                 {-39, true, {}}, {-40, false, {{"a", false}, {"b", false}}}, {30, false, {}}};
    for (const auto& s : steps) {
        triggers.clear();
        plank->SetLocalRotation(s.rotation);
        Frames(1);
        EXPECT_EQ(lever->m_on, s.on) << s.rotation;
        EXPECT_EQ(triggers, s.sent) << s.rotation;
        EXPECT_FLOAT_EQ(lever->m_switchIcon->localRotation(),
                        ObjectSwitch::TiltReading(s.rotation) - 90.0f);
    }
    EXPECT_EQ(Heard("object-switch"), 4) << "one click per key sent";
}

// The ball entering a lever makes it the one master of the level, whatever the sync groups;
// the master's plank pose and state go to the levers of its group, which never send.
TEST_F(MechanismsTest, OnlyTheLastTouchedLeverSendsAndItsGroupMirrorsIt) {
    GameObject* a = Make("Switch", {0, 0});
    GameObject* b = Make("Switch", {20, 0});
    GameObject* c = Make("Switch", {40, 0});
    auto* la = a->GetComponent<ObjectSwitch>();
    auto* lb = b->GetComponent<ObjectSwitch>();
    auto* lc = c->GetComponent<ObjectSwitch>();
    la->m_keys = {"door-a"};
    lb->m_keys = {"door-b"};
    lc->m_keys = {"door-c"};
    lc->m_syncKey = "SYNC-KEY-2";
    for (auto* l : {la, lb, lc})
        HandTurned(l, 0);
    Frames(1);
    GameObject* ball = Ball({40, 2});  // touches c first
    Frames(2);
    EXPECT_TRUE(lc->m_master);
    ball->SetPosition({0, 2});
    Frames(2);
    EXPECT_TRUE(la->m_master);
    EXPECT_FALSE(lb->m_master);
    EXPECT_FALSE(lc->m_master) << "another sync group is no master either";

    triggers.clear();
    la->m_switchJoin->SetLocalRotation(42);
    Frames(2);
    EXPECT_EQ(triggers, (Triggers{{"door-a", true}})) << "the mirror sends nothing";
    EXPECT_FLOAT_EQ(lb->m_switchJoin->localRotation(), 42.0f);
    EXPECT_TRUE(lb->m_on);
    EXPECT_FLOAT_EQ(lc->m_switchJoin->localRotation(), 0.0f) << "other groups keep their pose";

    ball->SetPosition({40, 2});  // c is master now; a keeps its state and sends no more
    Frames(2);
    triggers.clear();
    la->m_switchJoin->SetLocalRotation(-42);
    lc->m_switchJoin->SetLocalRotation(42);
    Frames(2);
    EXPECT_EQ(triggers, (Triggers{{"door-c", true}}));
    EXPECT_FALSE(la->m_on) << "a lever that is not master follows its plank silently";
}

// A real plank on its hinge: the ball rolling up from its low end tips it over and the lever
// sends its key once; while the ball touches the plank it rides it as a child.
TEST_F(MechanismsTest, ABallRollingOverTheLeverTipsItAndRidesThePlank) {
    GameObject* floor = GameObject::Create("floor");
    floor->SetLayer(9);
    floor->SetPosition({0, -0.5f});
    floor->AddComponent<engine::BoxCollider2D>()->SetSize({60, 1});
    GameObject* root = Make("Switch", {0, 0});
    auto* lever = root->GetComponent<ObjectSwitch>();
    lever->m_keys = {"gate"};
    GameObject* ball = Ball({-4, 0.5f}, true);
    auto* body = ball->GetComponent<engine::Rigidbody2D>();
    body->SetGravityScale(3.0f);
    Frames(1);
    EXPECT_TRUE(lever->m_on) << "resting on its left end reads on, silently";
    EXPECT_TRUE(triggers.empty());
    bool rode = false;
    for (int i = 0; i < 120; ++i) {
        body->SetVelocity({7.0f, body->velocity().y});
        Frames(1);
        rode = rode || ball->parent() == lever->m_switchJoin.get();
    }
    EXPECT_TRUE(rode);
    EXPECT_GT(ball->position().x, 4.0f) << "over the top and off the far end";
    EXPECT_EQ(ball->parent(), nullptr) << "back with its usual parent";
    EXPECT_EQ(triggers, (Triggers{{"gate", false}}));
    EXPECT_FALSE(lever->m_on);
}

// --- pressure plate ------------------------------------------------------------------------

// A plate stays down while a box and the ball are on it and comes up once both have left; a
// door bound to it opens once and closes once. Only the three pressing tags press it.
TEST_F(MechanismsTest, APlateHeldByABoxAndTheBallStaysDownUntilBothHaveLeft) {
    GameObject* plateObject = Make("SwitchPress", {0, 0});
    auto* plate = plateObject->GetComponent<ObjectSwitchPress>();
    plate->m_key = "gate";
    GameObject* doorObject = Make("Door", {20, 0});
    doorObject->GetComponent<ObjectDoor>()->m_key = "gate";
    GameObject* coin = Ball({-10, 0.5f}, false, "coin");
    GameObject* box = Ball({-10, 0.5f}, false, "object-box");
    GameObject* walker = Ball({-10, 0.5f}, false, "monster-move-ground");
    GameObject* ball = Ball({-10, 0.5f});
    Frames(2);
    coin->SetPosition({0, 0.5f});
    Frames(3);
    EXPECT_FALSE(plate->m_on);

    box->SetPosition({0.3f, 0.5f});
    Frames(3);
    EXPECT_TRUE(plate->m_on);
    ball->SetPosition({-0.3f, 0.5f});
    Frames(3);
    box->SetPosition({-10, 0.5f});
    Frames(3);
    EXPECT_TRUE(plate->m_on) << "the ball still holds it";
    EXPECT_EQ(triggers, (Triggers{{"gate", true}}));
    ball->SetPosition({-10, 0.5f});
    Frames(3);
    EXPECT_FALSE(plate->m_on);
    EXPECT_EQ(triggers, (Triggers{{"gate", true}, {"gate", false}}));
    EXPECT_EQ(Heard("object-switch-press"), 1) << "only going down clicks";
    Seconds(1.2);
    EXPECT_FALSE(doorObject->GetComponent<ObjectDoor>()->m_state) << "opened once, closed once";

    walker->SetPosition({0, 0.5f});
    Frames(3);
    EXPECT_TRUE(plate->m_on) << "walkers press it too";
    engine::GameObject::Destroy(walker);  // a presser that goes while on it lets it up
    Frames(2);
    EXPECT_FALSE(plate->m_on);
}

// A level whose mechanisms cannot work as drawn still loads; each fault is named once.
TEST_F(MechanismsTest, MechanismsThatCannotWorkAreReportedByNameAndTheLevelStillLoads) {
    GameObject* level = GameObject::Create("level");
    auto place = [&](const char* prefab, const char* name) { return Place(level, prefab, name); };
    place("Door", "keyless door");
    place("Door", "red door")->GetComponent<ObjectDoor>()->m_key = "red";
    place("DoorKey", "red lock")->GetComponent<ObjectDoorKey>()->m_key = "red";
    place("DoorKey", "blue lock")->GetComponent<ObjectDoorKey>()->m_key = "blue";
    place("Key", "blue key")->GetComponent<ObjectKey>()->m_key = "blue";
    place("Switch", "lever")->GetComponent<ObjectSwitch>()->m_keys = {"red", "Red"};
    place("Switch", "idle lever");
    place("SwitchPress", "plate")->GetComponent<ObjectSwitchPress>()->m_key = "green";
    engine::LogCapture log;
    auto faults = MechanismCheck::Warn(*level, "levels/x.tmj");
    const std::vector<std::string> expected = {
        "levels/x.tmj: ObjectDoor 'keyless door' has no key string: nothing works it",
        "levels/x.tmj: ObjectDoorKey 'red lock' no door key carries 'red': it never opens",
        "levels/x.tmj: ObjectSwitch 'lever' sends 'Red', which nothing receives",
        "levels/x.tmj: ObjectSwitch 'idle lever' sends no key string",
        "levels/x.tmj: ObjectSwitchPress 'plate' sends 'green', which nothing receives",
    };
    EXPECT_EQ(faults, expected);
    for (const auto& f : expected)
        EXPECT_TRUE(log.Contains(f)) << f;
}

}  // namespace
