/*
 * Runs the shipped saw, spring and mace prefabs against a ball placed by hand and checks movement,
 * damage, sounds and camera shakes at chosen times. Each frame advances exactly one physics step,
 * so waiting times turn into fixed frame counts and positions can be worked out from speed and
 * time. Frames also collects new sound players after each step, and the tests read that list or
 * count the loops still alive. MaceTest builds on the common fixture with a floor, a mace with
 * short round timings and a ball waiting outside its zone.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/tween_manager.h"
#include "engine/anim/tweens.h"
#include "engine/audio/audio_source.h"
#include "engine/content/engine_components.h"
#include "engine/content/object_builder.h"
#include "engine/content/prefab_library.h"
#include "engine/content/tiled_level_builder.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/shape_renderer.h"
#include "game/core/game_constant.h"
#include "game/core/main_model.h"
#include "game/core/sound_manager.h"
#include "game/level/character_controller2d.h"
#include "game/level/game_controller.h"
#include "game/objects/hazard_components.h"
#include "game/objects/object_mace.h"
#include "game/objects/object_saw.h"
#include "game/objects/object_springs.h"
#include "tests/test_support.h"

namespace {

using ballrun::GameController;
using ballrun::MainModel;
using engine::GameObject;
using engine::Vec2;

constexpr float kStep = 0.02f;  // one physics step a frame

// A copy of a sound player's settings, taken on the frame it is first seen and kept after the
// player is gone.
struct PlayedSound {
    std::string clip;
    bool loop;
    float distance;
    Vec2 at;
};

// The shipped prefabs in a scene with physics and tweens; the ball is a weightless body the
// tests place by hand, so each entry into a trigger is exactly where the test puts it.
class HazardsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::Reset();
        // The component types have to be known before Make builds a prefab, since prefabs refer to
        // them by name.
        engine::RegisterEngineComponents();
        ballrun::RegisterHazardComponents();
        ASSERT_TRUE(test_support::PutShippedPrefabs({"Saw", "Mace", "Spring"}));
        eng.AddSystem(std::make_unique<engine::PhysicsSystem>());
        eng.AddSystem(std::make_unique<engine::TweenManager>());
        engine::SceneManager::CreateEmptyScene("t");
        auto* sound = GameObject::Create("Sound")->AddComponent<ballrun::SoundManager>();
        sound->m_clips = {ballrun::GameConstant::AUDIO_OBJECT_DOOR_SWITCH,
                          ballrun::GameConstant::AUDIO_OBJECT_MACE,
                          ballrun::GameConstant::AUDIO_OBJECT_SPRINGS};
        // A fixed start value for the damage checks, which subtract from it: a saw set to 35
        // leaves 65 and then 30.
        MainModel::health = 100;
        // The callback captures this fixture while the event is global, so the subscription is
        // kept in m_subs and dropped first in TearDown.
        m_subs += GameController::shakeCameraEvent.Subscribe([this] { ++shakes; });
    }
    void TearDown() override {
        m_subs.clear();
        engine::PrefabLibrary::Clear();
        engine::SceneManager::Shutdown();
        engine::Time::Reset();
        MainModel::ResetForTests();
    }

    GameObject* Make(const char* prefab, Vec2 at) {
        return engine::ObjectBuilder::InstantiatePrefab(prefab, nullptr, at);
    }
    // Also points body and motor at the newest ball, so a test that makes several must use these
    // members before creating the next one. The tag decides whether hazards treat it as the
    // player.
    GameObject* Ball(Vec2 at, const char* tag = "Player") {
        GameObject* o = GameObject::Create("ball");
        o->SetTag(tag);
        o->SetLayer(8);
        o->SetPosition(at);
        engine::Rigidbody2D::Def def;
        def.gravityScale = 0;
        def.freezeRotation = true;
        body = o->AddComponent<engine::Rigidbody2D>(def);
        auto* col =
            o->AddComponent<engine::CircleCollider2D>(engine::CircleCollider2D::Def{0.5f, {}});
        motor = o->AddComponent<ballrun::CharacterController2D>();
        // This ball is built in code and not from a prefab, so the controller's references to its
        // body and collider are set by hand.
        motor->m_rigidbody2D = body;
        motor->m_collider = col;
        return o;
    }
    // The box is 1 high and centred half a unit below the given top, so Floor(-5) fills y from -6
    // to -5. It is 40 wide and so covers x from -20 to 20.
    void Floor(float top) {
        GameObject* o = GameObject::Create("floor");
        o->SetLayer(9);
        o->SetPosition({0, top - 0.5f});
        o->AddComponent<engine::BoxCollider2D>(engine::BoxCollider2D::Def{{40, 1}, {}});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            eng.RunFrame(kStep);
            CollectSounds();
        }
    }
    // Adding 0.5 rounds to the nearest frame. A quotient such as 0.3 / 0.02 can come out just
    // under 15, and plain truncation would then lose a frame.
    void Seconds(float s) { Frames(static_cast<int>(s / kStep + 0.5f)); }
    // Sound players live at least one frame, so a scan after every frame sees each one.
    void CollectSounds() {
        for (auto* s :
             engine::SceneManager::activeScene()->FindObjectsOfType<engine::AudioSource>()) {
            GameObject* o = s->gameObject();
            // Fresh players are called "Audio", and the rename below keeps a looping one from
            // being added again on the next frame.
            if (o->name() != "Audio") continue;
            o->SetName("Audio (heard)");
            sounds.push_back({s->clip, s->loop, s->maxDistance, o->position()});
        }
    }
    // Counts all the times the clip was started since the list was last cleared, including players
    // that have ended.
    int Played(const std::string& clip) const {
        int n = 0;
        for (auto& s : sounds)
            n += s.clip == clip;
        return n;
    }
    // Counts players that exist right now, unlike Played. It tells whether the chain loop is
    // stopped when the mace stops.
    int LiveChainSounds() const {
        int n = 0;
        for (auto* s :
             engine::SceneManager::activeScene()->FindObjectsOfType<engine::AudioSource>())
            n += s->clip == ballrun::GameConstant::AUDIO_OBJECT_DOOR_SWITCH && s->loop;
        return n;
    }

    engine::Engine eng;
    engine::Rigidbody2D* body = nullptr;
    ballrun::CharacterController2D* motor = nullptr;
    std::vector<PlayedSound> sounds;
    int shakes = 0;
    engine::Subscriptions m_subs;
};

// --- saw ---------------------------------------------------------------------------------

TEST_F(HazardsTest, SawBladeWalksItsRouteBackAndForthAtConstantSpeed) {
    GameObject* root = Make("Saw", {0, 0});
    auto* saw = root->GetComponent<ballrun::ObjectSaw>();
    // The legs are 4 and 2 units long, so 1.2 s for the whole route means 5 units per second. At
    // 1.0 s the blade has covered 5 units and stands at (5, 2).
    saw->m_path = {{1, 1, 0}, {5, 1, 0}, {5, 3, 0}};  // 6 units long
    saw->m_moveTime = 1.2f;
    GameObject* blade = saw->m_saw.get();
    ASSERT_NE(blade, nullptr);
    Frames(1);
    EXPECT_EQ(blade->position(), (Vec2{1, 1})) << "starts at point 0";
    struct {
        float at;
        Vec2 expected;
    } cases[] = {{0.4f, {3, 1}}, {1.0f, {5, 2}}, {1.2f, {5, 3}},
                 {1.6f, {5, 1}}, {2.4f, {1, 1}}, {3.0f, {4, 1}}};
    // The table holds times since the start, so each round runs only the difference to the
    // previous one. The tolerance of 0.15 allows for one frame of travel, which is 0.1 units. The
    // entry at 1.6 s is 2 units into the way back, and the one at 3.0 s is 3 units into the second
    // trip out.
    float now = 0.0f;
    for (auto& c : cases) {
        Seconds(c.at - now);
        now = c.at;
        EXPECT_NEAR(blade->position().x, c.expected.x, 0.15f) << "t=" << c.at;
        EXPECT_NEAR(blade->position().y, c.expected.y, 0.15f) << "t=" << c.at;
    }
    // The movement is a tween held by the manager and not by the saw, so it has to be ended with
    // the saw or it would go on driving a destroyed blade.
    engine::GameObject::Destroy(root);
    Frames(1);
    EXPECT_EQ(engine::Tweens::Manager().activeCount(), 0u) << "the route dies with the saw";
}

TEST_F(HazardsTest, SawWithoutRouteStaysButItsBladeHurtsOncePerEntryByItsDamage) {
    GameObject* root = Make("Saw", {2, 3});
    root->GetComponent<ballrun::ObjectSaw>()->m_healthReduce = 35;
    Frames(1);
    // Stands right on the blade with another tag, which shows that the tag and not the contact
    // alone decides about damage.
    GameObject* other = Ball({2, 3}, "coin");
    Frames(3);
    EXPECT_EQ(MainModel::health, 100) << "only the ball is hurt";
    GameObject::Destroy(other);
    GameObject* ball = Ball({20, 3});
    Frames(1);
    ball->SetPosition({2.3f, 3});
    Frames(10);
    EXPECT_EQ(MainModel::health, 65) << "one hit per entry, no matter how long it stays";
    // Leaving and coming back makes a second entry, so the next contact hurts again: 65 - 35 = 30.
    ball->SetPosition({20, 3});
    Frames(2);
    ball->SetPosition({2, 3.2f});
    Frames(2);
    EXPECT_EQ(MainModel::health, 30);
    EXPECT_NEAR(root->GetComponent<ballrun::ObjectSaw>()->m_saw->position().x, 2.0f, 1e-4f);
}

TEST_F(HazardsTest, SawDrawnAsAPolylineTakesItsRouteInWorldUnits) {
    // 32 px tiles, 5 tiles high: Tiled's y = 128 px is world y = 1.
    std::string map = R"({"type": "map", "version": "1.10", "orientation": "orthogonal",
      "renderorder": "right-down", "width": 10, "height": 5, "tilewidth": 32, "tileheight": 32,
      "infinite": false, "nextlayerid": 2, "nextobjectid": 2, "tilesets": [],
      "layers": [{"id": 1, "name": "objects", "type": "objectgroup", "visible": true, "opacity": 1,
        "x": 0, "y": 0, "objects": [
          {"id": 1, "name": "saw", "type": "Saw", "x": 32, "y": 128, "width": 0, "height": 0,
           "rotation": 0, "visible": true,
           "properties": [{"name": "m_moveTime", "type": "float", "value": 2.5},
                          {"name": "m_spinSpeed", "type": "float", "value": 90}],
           "polyline": [{"x": 0, "y": 0}, {"x": 96, "y": 0}, {"x": 96, "y": -64}]}]}]})";
    std::string error;
    GameObject* root = engine::TiledLevelBuilder::Build(
        map, "levels/saw.tmj", *engine::SceneManager::activeScene(), nullptr, &error);
    ASSERT_NE(root, nullptr) << error;
    // The map is 160 px high, so a point's world y is (160 - y) / 32. The last polyline point is
    // at x = 32 + 96 = 128 and y = 128 - 64 = 64, which gives (4, 3).
    auto* saw = root->FindChild("saw")->GetComponent<ballrun::ObjectSaw>();
    ASSERT_EQ(saw->GetPath().size(), 3u);
    EXPECT_EQ(saw->GetPath()[0], (engine::Vec3{1, 1, 0}));
    EXPECT_EQ(saw->GetPath()[2], (engine::Vec3{4, 3, 0}));
    EXPECT_FLOAT_EQ(saw->m_moveTime, 2.5f);
    // Exactly one move time, so the blade should be at the far end of the route. In the same 2.5 s
    // a spin of 90 degrees per second gives 225, and the 2 degree tolerance covers one frame of
    // 1.8.
    Seconds(2.5f);
    EXPECT_NEAR(Vec2::Distance(saw->m_saw->position(), {4, 3}), 0.0f, 0.1f);
    EXPECT_NEAR(saw->m_saw->localRotation(), 225.0f, 2.0f) << "the map's spin reaches the blade";
}

// --- springs -----------------------------------------------------------------------------

TEST_F(HazardsTest, SpringClearsVerticalSpeedAndThrowsAlongItsOwnUp) {
    // A spring's up turns with it: 0 degrees throws up, 180 throws down and 90 throws towards
    // negative x. Zero in vx means the run of 2 is kept, and zero in vy means no vertical speed is
    // left.
    struct {
        float rotation;
        float vx, vy;  // signs expected after the launch (0: unchanged / zero)
    } cases[] = {{0, 0, 1}, {180, 0, -1}, {90, -1, 0}};
    for (auto& c : cases) {
        GameObject* pad = Make("Spring", {0, 0});
        pad->SetRotation(c.rotation);
        pad->GetComponent<ballrun::ObjectSprings>()->m_force = 300;
        // The point is given in the pad's own space, so the ball ends up in front of the pad at
        // every rotation. At 90 degrees it becomes (-0.35, 0).
        Vec2 inside = pad->TransformPoint({0, 0.35f});
        GameObject* ball = Ball(inside + Vec2{30, 0});
        int jumps = 0;
        auto sub = motor->jumpEvent.Subscribe([&] { ++jumps; });
        Frames(1);
        ball->SetPosition(inside);
        // The ball both runs and falls as it enters, so the checks can tell the cleared vertical
        // speed from the sideways speed that stays.
        body->SetVelocity({2, -6});
        Frames(3);
        SCOPED_TRACE(c.rotation);
        EXPECT_EQ(jumps, 1);
        Vec2 v = body->velocity();
        if (c.vy == 0)
            EXPECT_NEAR(v.y, 0.0f, 1e-3f) << "the fall is cancelled";
        else
            EXPECT_GT(v.y * c.vy, 1.0f);
        if (c.vx == 0)
            EXPECT_NEAR(v.x, 2.0f, 1e-3f) << "the run is kept";
        else
            EXPECT_LT(v.x, 0.0f);
        ASSERT_EQ(Played(ballrun::GameConstant::AUDIO_OBJECT_SPRINGS), 1);
        EXPECT_FALSE(sounds.back().loop);
        EXPECT_FLOAT_EQ(sounds.back().distance, 5.0f);
        EXPECT_NEAR(Vec2::Distance(sounds.back().at, pad->position()), 0.0f, 1e-4f);
        // Each round expects exactly one spring sound, so the list is emptied before the next pad
        // is made.
        sounds.clear();
        GameObject::Destroy(pad);
        GameObject::Destroy(ball);
        Frames(1);
        ballrun::ObjectSprings::m_triggerEvent.Raise(false);
    }
}

TEST_F(HazardsTest, OverlappingSpringsLaunchOnceAndLeavingEitherArmsBoth) {
    GameObject* a = Make("Spring", {0, 0});
    GameObject* b = Make("Spring", {0.9f, 0});
    auto* sa = a->GetComponent<ballrun::ObjectSprings>();
    auto* sb = b->GetComponent<ballrun::ObjectSprings>();
    GameObject* ball = Ball({-10, 0.35f});
    std::vector<bool> raised;
    auto sub =
        ballrun::ObjectSprings::m_triggerEvent.Subscribe([&](bool s) { raised.push_back(s); });
    int jumps = 0;
    auto jsub = motor->jumpEvent.Subscribe([&] { ++jumps; });
    // The first frame lets the contact happen, and a launch would then carry the ball off.
    // Stopping it and putting it back before a second frame keeps it at x, so later entries and
    // exits come from the test and not from the launch.
    auto place = [&](float x) {
        ball->SetPosition({x, 0.35f});
        body->SetVelocity({0, 0});
        Frames(1);
        body->SetVelocity({0, 0});
        ball->SetPosition({x, 0.35f});
        Frames(1);
    };
    place(-0.5f);  // inside a only
    EXPECT_EQ(jumps, 1);
    // The second spring has not been touched yet. It is blocked because the launch is announced
    // through the static event that all springs share.
    EXPECT_TRUE(sa->m_collid && sb->m_collid) << "one launch blocks every spring";
    place(0.45f);  // inside both
    EXPECT_EQ(jumps, 1) << "no second launch while still inside the first";
    place(1.3f);  // left a, still inside b
    // Leaving the first spring arms both, but the ball is already inside the second and a launch
    // needs a new entry, so the jump count stays at 1.
    EXPECT_FALSE(sa->m_collid || sb->m_collid);
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
    place(-10);  // left b too: armed again, nothing else
    // At 1.8 the ball is 0.9 from the second spring and beyond the reach of the first, so this is
    // a single fresh entry.
    place(1.8f);
    EXPECT_EQ(jumps, 2) << "armed springs launch again";
}

// --- mace --------------------------------------------------------------------------------

class MaceTest : public HazardsTest {
  protected:
    // The floor and the timings are in place before the first frame at the end, in which the mace
    // starts up and looks for its floor. With these values a full round takes 2 s: wait, fall,
    // wait and climb, each 0.5 s.
    void SetUp() override {
        HazardsTest::SetUp();
        Floor(-5);
        GameObject* root = Make("Mace", {0, 0});
        mace = root->GetComponent<ballrun::ObjectMace>();
        mace->m_timeWaitStart = 0.5f;
        mace->m_timeMove = 0.5f;
        mace->m_timeWaitEnd = 0.5f;
        mace->m_healthReduce = 15;
        head = mace->m_body.get();
        ball = Ball(kOutside);
        Frames(1);
    }
    // Compares with the start position the mace itself recorded, while Down uses the known floor
    // height, so a wrongly found floor makes Down fail.
    bool Up() const { return Vec2::Distance(head->position(), mace->m_startPos) < 1e-3f; }
    bool Down() const { return Vec2::Distance(head->position(), {0, -5}) < 1e-3f; }
    static constexpr Vec2 kOutside{30, -3};
    static constexpr Vec2 kInZone{2.5f, -3};  // beside the head's way down
    ballrun::ObjectMace* mace = nullptr;
    GameObject* head = nullptr;
    GameObject* ball = nullptr;
};

TEST_F(MaceTest, FindsItsFloorAndWaitsIdle) {
    EXPECT_TRUE(mace->m_stop);
    EXPECT_EQ(mace->m_endPos, (Vec2{0, -5}));
    EXPECT_FLOAT_EQ(mace->m_range, 6.0f) << "the zone's width";
    // Longer than a full round of 2 s, so a mace that started without a ball would have made a
    // chain or impact sound by now.
    Seconds(3);
    EXPECT_TRUE(Up());
    EXPECT_EQ(sounds.size(), 0u);
}

TEST_F(MaceTest, BallStayingInTheZoneKeepsItSlammingWithAShakeAtEveryImpact) {
    ball->SetPosition(kInZone);
    Seconds(0.4f);
    EXPECT_TRUE(Up()) << "waits before the fall";
    EXPECT_EQ(LiveChainSounds(), 0);
    // At 0.7 s in total the fall, which runs from 0.5 to 1.0 s, is under way.
    Seconds(0.3f);
    EXPECT_FALSE(Up());
    EXPECT_LT(head->position().y, mace->m_startPos.y);
    EXPECT_EQ(LiveChainSounds(), 1) << "the chain rattles while falling";
    Seconds(0.4f);  // 1.1 s: landed
    EXPECT_TRUE(Down());
    EXPECT_EQ(shakes, 1);
    EXPECT_EQ(LiveChainSounds(), 0);
    ASSERT_EQ(Played(ballrun::GameConstant::AUDIO_OBJECT_MACE), 1);
    EXPECT_EQ(sounds.back().at, (Vec2{0, -5})) << "heard where the head hit";
    EXPECT_FLOAT_EQ(sounds.back().distance, 6.0f);
    EXPECT_NEAR(mace->m_line->size.y, 3.6f, 1e-3f) << "the chain reaches the head";
    Seconds(0.7f);  // 1.8 s: climbing
    EXPECT_FALSE(Up() || Down());
    EXPECT_EQ(LiveChainSounds(), 1);
    // The next impact comes after a wait, a climb, a wait and a fall of 0.5 s each, so 2 s after
    // the first. The third fall would begin at 4.5 s, so exactly two falls and two climbs have
    // been heard.
    Seconds(2.5f);  // 4.3 s: the second impact was at about 3 s
    EXPECT_EQ(shakes, 2);
    EXPECT_EQ(Played(ballrun::GameConstant::AUDIO_OBJECT_MACE), 2);
    EXPECT_EQ(Played(ballrun::GameConstant::AUDIO_OBJECT_DOOR_SWITCH), 4)
        << "two falls, two climbs";
    EXPECT_LE(LiveChainSounds(), 1);
    EXPECT_EQ(MainModel::health, 100) << "the zone itself does not hurt";
}

TEST_F(MaceTest, BallLeavingDuringTheWaitStillGetsAFallButNoShakeAndTheMaceRestsAfter) {
    ball->SetPosition(kInZone);
    Seconds(0.2f);
    // The ball is gone at 0.2 s, before the fall starts at 0.5 s. The round that has begun is
    // still completed, but the impact at 1.0 s finds the zone empty and does not shake the camera.
    ball->SetPosition(kOutside);
    Seconds(0.9f);  // 1.1 s
    EXPECT_TRUE(Down()) << "leaving does not stop the fall";
    EXPECT_EQ(shakes, 0);
    Seconds(1.2f);  // 2.3 s: climbed back
    EXPECT_TRUE(Up());
    // The climb ended at about 2.0 s with no ball in the zone, so the mace stops there and does
    // not begin another wait.
    EXPECT_TRUE(mace->m_stop);
    EXPECT_EQ(LiveChainSounds(), 0);
    Seconds(2);
    EXPECT_TRUE(Up()) << "idle until the ball comes back";
    ball->SetPosition(kInZone);
    // The impact comes 1.0 s after the ball returns and the climb 0.5 s later, so at 1.2 s the
    // head is resting on the floor.
    Seconds(1.2f);
    EXPECT_TRUE(Down()) << "the same fall plays again";
    EXPECT_EQ(shakes, 1);
}

TEST_F(MaceTest, HeadHurtsOnTouchAtRestAndDown) {
    // This place touches the head and also lies in the zone, so the first hit (100 - 15 = 85)
    // starts the mace's round as well.
    ball->SetPosition(head->position() + Vec2{0.5f, 0});
    Frames(2);
    EXPECT_EQ(MainModel::health, 85);
    ball->SetPosition(kInZone);  // out of the head, still in the zone
    // About 1.24 s have passed since the ball came in, so the head has landed and stays down until
    // about 1.5 s. The next contact is therefore with a head at rest.
    Seconds(1.2f);
    EXPECT_EQ(MainModel::health, 85);
    ball->SetPosition({0, -4.5f});  // under the resting head
    Frames(2);
    EXPECT_EQ(MainModel::health, 70);
}

}  // namespace
