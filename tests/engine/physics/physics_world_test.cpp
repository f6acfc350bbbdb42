#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"

#include "engine/physics/edge_collider2d.h"
#include "tests/engine/physics/physics_test_support.h"

namespace physics_test {
namespace {

using engine::Physics2D;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;

class PhysicsWorldTest : public PhysicsTest {};

TEST_F(PhysicsWorldTest, FallsUnderGravityTimesGravityScale) {
    const float scales[] = {1.0f, 0.5f, 0.0f, -1.0f};
    std::vector<Rigidbody2D*> bodies;
    for (int i = 0; i < 4; ++i) {
        GameObject* o = Ball("b" + std::to_string(i), {i * 3.0f, 0.0f});
        auto* rb = o->GetComponent<Rigidbody2D>();
        rb->SetGravityScale(scales[i]);
        rb->SetAngularDrag(0.0f);
        bodies.push_back(rb);
    }
    Step(50);  // one second
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(scales[i]);
        EXPECT_NEAR(bodies[static_cast<size_t>(i)]->velocity().y, -9.81f * scales[i], 1e-3f);
        // Semi-implicit Euler over 50 steps: g·dt²·n(n+1)/2.
        float expected = -9.81f * scales[i] * 0.02f * 0.02f * 50 * 51 / 2;
        GameObject* o = bodies[static_cast<size_t>(i)]->gameObject();
        EXPECT_NEAR(o->position().y, expected, 1e-3f);
        EXPECT_FLOAT_EQ(o->position().x, i * 3.0f);
    }
}

TEST_F(PhysicsWorldTest, MassIsSetNotDerivedFromColliderSize) {
    Physics2D::SetGravity({0, 0});
    GameObject* small = Box("small", {0, 0}, {1, 1});
    GameObject* big = Box("big", {5, 0}, {3, 2});
    for (GameObject* o : {small, big}) {
        auto* rb = o->GetComponent<Rigidbody2D>();
        rb->SetMass(2.0f);
        rb->AddForce({1.0f, 0.0f}, engine::ForceMode2D::Impulse);
    }
    EXPECT_NEAR(small->GetComponent<Rigidbody2D>()->velocity().x, 0.5f, 1e-5f);
    EXPECT_NEAR(big->GetComponent<Rigidbody2D>()->velocity().x, 0.5f, 1e-5f);
    // A continuous force acts for one step only: F·dt/m.
    auto* rb = small->GetComponent<Rigidbody2D>();
    rb->SetVelocity({});
    rb->AddForce({100.0f, 0.0f});
    Step();
    EXPECT_NEAR(rb->velocity().x, 100.0f * 0.02f / 2.0f, 1e-4f);
    Step();
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsWorldTest, SimulatedOffKeepsPositionAndVelocityUntilItRejoins) {
    Physics2D::SetGravity({0, 0});
    GameObject* o = Ball("ball", {0, 0});
    auto* rb = o->GetComponent<Rigidbody2D>();
    rb->SetVelocity({3, 0});
    Step(10);
    float x = o->position().x;
    EXPECT_NEAR(x, 0.6f, 1e-4f);

    rb->SetSimulated(false);
    Step(10);
    EXPECT_FLOAT_EQ(o->position().x, x);
    EXPECT_EQ(rb->velocity(), (Vec2{3, 0}));
    EXPECT_FALSE(Physics2D::Raycast({x, -5}, {0, 1}, 10, Physics2D::kAllLayers))
        << "a body out of the simulation is not found by queries";

    rb->SetSimulated(true);
    Step(10);
    EXPECT_NEAR(o->position().x, x + 0.6f, 1e-4f);
    EXPECT_TRUE(Physics2D::Raycast({o->position().x, -5}, {0, 1}, 10, Physics2D::kAllLayers));
}

TEST_F(PhysicsWorldTest, DynamicBodyMovedByCodeIsPlacedThereKeepingVelocity) {
    Physics2D::SetGravity({0, 0});
    GameObject* o = Ball("ball", {0, 0});
    auto* rb = o->GetComponent<Rigidbody2D>();
    rb->SetVelocity({1, 0});
    Step();
    o->SetPosition({10, 10});
    Step();
    EXPECT_NEAR(o->position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(o->position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
}

// A kinematic platform moved by plain transform code (as tweens do) must carry what rests on
// it, sideways by friction and upwards by contact.
TEST_F(PhysicsWorldTest, KinematicPlatformMovedByCodeCarriesWhatStandsOnIt) {
    GameObject* platform = Box("platform", {0, 0}, {6, 0.5f}, RigidbodyType2D::Kinematic);
    GameObject* crate = Box("crate", {0, 0.75f}, {1, 1});
    crate->GetComponent<engine::BoxCollider2D>()->SetSharedMaterial(
        engine::PhysicsMaterial2D{1, 0});
    platform->GetComponent<engine::BoxCollider2D>()->SetSharedMaterial(
        engine::PhysicsMaterial2D{1, 0});
    Step(25);
    ASSERT_NEAR(crate->position().y, 0.75f, 0.02f);

    // Sideways at 2 units/s for 2 s, moved every rendered frame.
    for (int f = 0; f < 120; ++f) {
        platform->SetPosition(platform->position() + Vec2{2.0f / 60.0f, 0.0f});
        eng.RunFrame(1.0 / 60.0);
    }
    EXPECT_NEAR(platform->position().x, 4.0f, 1e-3f);
    // Friction (coefficient 1) needs about 0.2 s to bring the crate up to speed.
    EXPECT_GT(crate->position().x, 3.65f) << "friction carries the crate along";
    EXPECT_NEAR(crate->position().y, 0.75f, 0.03f);

    // Up by 2 units over 1 s.
    for (int f = 0; f < 60; ++f) {
        platform->SetPosition(platform->position() + Vec2{0.0f, 2.0f / 60.0f});
        eng.RunFrame(1.0 / 60.0);
    }
    Step(40);  // an instant stop throws the crate up a little; let it land
    EXPECT_NEAR(crate->position().y - platform->position().y, 0.75f, 0.02f);
    EXPECT_EQ(platform->GetComponent<Rigidbody2D>()->velocity(), Vec2{})
        << "the carrying velocity is not left on the platform";
}

TEST_F(PhysicsWorldTest, KinematicMovePositionArrivesAtNextStep) {
    GameObject* p = Box("p", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    auto* rb = p->GetComponent<Rigidbody2D>();
    rb->MovePosition({0.5f, 0.25f});
    EXPECT_EQ(p->position(), Vec2{}) << "kinematic moves happen in the step";
    Step();
    EXPECT_NEAR(p->position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(p->position().y, 0.25f, 1e-4f);
    Step();
    EXPECT_NEAR(p->position().x, 0.5f, 1e-4f) << "and stop there";
}

TEST_F(PhysicsWorldTest, ChildColliderAttachesToNearestBodyAndReattachesWhenReparented) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetPosition({0, 5});
    auto* rb = parent->AddComponent<Rigidbody2D>();
    GameObject* child = GameObject::Create("child", parent);
    child->SetLocalPosition(Vec2{2, 0});
    child->SetLocalScale({2, 1});
    engine::BoxCollider2D::Def def;
    def.size = {1, 1};
    auto* box = child->AddComponent<engine::BoxCollider2D>(def);

    EXPECT_EQ(box->attachedRigidbody(), rb);
    EXPECT_EQ(box->shapeCount(), 1);
    engine::Bounds2D b = box->bounds();
    EXPECT_NEAR(b.center.x, 2.0f, 1e-4f);
    EXPECT_NEAR(b.size.x, 2.0f, 1e-4f) << "the child's scale shapes the fixture";
    EXPECT_NEAR(rb->worldCenterOfMass().x, 2.0f, 1e-4f);

    Step(10);
    EXPECT_LT(parent->position().y, 5.0f);
    EXPECT_NEAR(box->bounds().center.y, parent->position().y, 1e-4f) << "it falls with the body";

    GameObject* shelf = GameObject::Create("shelf");
    shelf->SetPosition({-3, 0});
    Vec2 before = child->position();
    child->SetParent(shelf, true);
    Step();
    EXPECT_EQ(box->attachedRigidbody(), nullptr) << "no body above: a static body of its own";
    EXPECT_NEAR(box->bounds().center.x, before.x, 1e-4f);
    EXPECT_NEAR(box->bounds().center.y, before.y, 1e-4f);
    EXPECT_EQ(rb->attachedColliders().size(), 0u);
}

TEST_F(PhysicsWorldTest, ScaleAndOffsetChangesRebuildTheShape) {
    GameObject* o = Box("o", {1, 1}, {1, 1}, RigidbodyType2D::Static, false);
    auto* box = o->GetComponent<engine::BoxCollider2D>();
    EXPECT_NEAR(box->bounds().size.x, 1.0f, 1e-5f);
    o->SetLocalScale({3, 2});
    box->SetOffset({0.5f, 0});
    Step();
    engine::Bounds2D b = box->bounds();
    EXPECT_NEAR(b.size.x, 3.0f, 1e-4f);
    EXPECT_NEAR(b.size.y, 2.0f, 1e-4f);
    EXPECT_NEAR(b.center.x, 2.5f, 1e-4f);

    o->SetLocalScale({0, 0});  // tweened from nothing: no shape, no complaint
    Step();
    EXPECT_EQ(box->shapeCount(), 0);
    o->SetLocalScale({1, 1});
    Step();
    EXPECT_EQ(box->shapeCount(), 1);
}

TEST_F(PhysicsWorldTest, BallRollsOverChainTerrainWithoutCatchingOnSeams) {
    Physics2D::SetGravity({0, -9.81f});
    GameObject* ground = GameObject::Create("ground");
    engine::EdgeCollider2D::Def def;
    for (int i = 0; i <= 20; ++i)
        def.points.push_back({static_cast<float>(i) - 2.0f, 0.0f});
    def.points.erase(def.points.begin(), def.points.begin() + 2);
    ground->AddComponent<engine::EdgeCollider2D>(def);
    GameObject* ball = Ball("ball", {0, 0.5f});
    auto* rb = ball->GetComponent<Rigidbody2D>();
    rb->SetConstraints(false, false, true);
    for (int i = 0; i < 50; ++i) {
        rb->SetVelocity({5.0f, rb->velocity().y});
        Step();
        ASSERT_LT(std::fabs(rb->velocity().y), 0.05f) << "bumped at step " << i;
    }
    EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
    EXPECT_GT(ball->position().x, 4.5f);
}

TEST_F(PhysicsWorldTest, KeptBodiesMoveToTheSurvivingScenesWorld) {
    Physics2D::SetGravity({0, 0});
    GameObject* keeper = Ball("keeper", {0, 0});
    keeper->GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
    GameObject* zone = TriggerBox("zone", {0, 0}, {4, 4});
    Record(keeper, "keeper");
    Record(zone, "zone");
    Step(2);
    ASSERT_EQ(Lines("keeper:TriggerEnter").size(), 1u);

    GameObject::DontDestroyOnLoad(keeper);
    Step();
    EXPECT_EQ(Lines("keeper:TriggerExit"), (std::vector<std::string>{"keeper:TriggerExit:zone"}))
        << "bodies of different scenes do not touch";
    engine::Scene* persistent = engine::SceneManager::persistentScene();
    ASSERT_NE(persistent->FindExtension<engine::PhysicsWorld>(), nullptr);
    EXPECT_EQ(persistent->FindExtension<engine::PhysicsWorld>()->rigidbodyCount(), 1u);

    log.clear();
    scene = engine::SceneManager::CreateEmptyScene("next");
    EXPECT_TRUE(log.empty()) << "a scene being torn down sends no messages";
    float x = keeper->position().x;
    Step(10);
    EXPECT_NEAR(keeper->position().x, x + 0.2f, 1e-4f);
    EXPECT_EQ(Physics2D::Raycast({x + 0.2f, -5}, {0, 1}).collider,
              keeper->GetComponent<Collider2D>());
}

TEST_F(PhysicsWorldTest, TearingDownAPopulatedSceneIsSilent) {
    Box("ground", {0, -0.5f}, {10, 1}, RigidbodyType2D::Static, false);
    for (int i = 0; i < 5; ++i)
        Record(Ball("b" + std::to_string(i), {i - 2.0f, 0.5f}), "b");
    Record(TriggerBox("zone", {0, 0}, {10, 4}), "zone");
    Step(5);
    log.clear();
    engine::SceneManager::CreateEmptyScene("next");
    EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
}

// Damaged content must not reach Box2D: each bad value is refused with a log line.
TEST_F(PhysicsWorldTest, NonFiniteInputIsRefusedNotSimulated) {
    engine::LogCapture logs;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    GameObject* lost = Ball("lost", {nan, 0});
    GameObject* box = Box("box", {0, 0}, {nan, 1});
    GameObject* shifted = Box("shifted", {3, 0}, {1, 1});
    shifted->GetComponent<engine::BoxCollider2D>()->SetOffset({inf, 0});
    GameObject* ball = Ball("ball", {6, 0});
    auto* rb = ball->GetComponent<Rigidbody2D>();
    rb->SetVelocity({nan, 1});
    rb->AddForce({0, inf});
    rb->SetPosition({inf, 0});
    rb->SetMass(nan);
    Step(5);
    ball->SetPosition({nan, nan});
    Step(5);
    EXPECT_TRUE(std::isfinite(rb->position().x));
    EXPECT_TRUE(std::isfinite(rb->velocity().y));
    EXPECT_EQ(box->GetComponent<Collider2D>()->shapeCount(), 0);
    EXPECT_EQ(shifted->GetComponent<Collider2D>()->shapeCount(), 0);
    EXPECT_TRUE(logs.Contains("not a number"));
    size_t lines = static_cast<size_t>(std::count(logs.text().begin(), logs.text().end(), '\n'));
    Step(20);
    EXPECT_EQ(static_cast<size_t>(std::count(logs.text().begin(), logs.text().end(), '\n')), lines)
        << "reported once, not every step";
    EXPECT_FALSE(Physics2D::Raycast({6, -100}, {0, 1}, 1000).collider == nullptr);
    (void)lost;
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A collider without a body placed by code does not wake what sleeps under it by itself in
// Box2D; the world wakes what its new box touches, and only that, however many move at once
// and however large the sleepers or the moved boxes are.
TEST_F(PhysicsWorldTest, MovingABodilessColliderWakesOnlyTheSleepersItTouches) {
    Box("floor", {0, -0.5f}, {200, 1}, RigidbodyType2D::Static, false);
    auto* near = Box("near", {0, 0.5f}, {1, 1})->GetComponent<Rigidbody2D>();
    auto* far = Box("far", {30, 0.5f}, {1, 1})->GetComponent<Rigidbody2D>();
    auto* plank = Box("plank", {-60, 0.5f}, {60, 1})->GetComponent<Rigidbody2D>();
    GameObject* pusher = Box("pusher", {0, 5}, {1, 1}, RigidbodyType2D::Static, false);
    GameObject* sweep = Box("sweep", {0, 50}, {2, 2}, RigidbodyType2D::Static, false);
    GameObject* wide = Box("wide", {0, 80}, {150, 10}, RigidbodyType2D::Static, false);
    Step(5);
    for (Rigidbody2D* rb : {near, far, plank})
        rb->Sleep();

    pusher->SetPosition({0, 1.4f});   // just over "near"
    sweep->SetPosition({-32, 2.0f});  // over the plank's right end
    Step();
    EXPECT_FALSE(near->IsSleeping());
    EXPECT_FALSE(plank->IsSleeping());
    EXPECT_TRUE(far->IsSleeping());

    wide->SetPosition({0, 3.0f});  // touches every box from above
    Step();
    EXPECT_FALSE(far->IsSleeping());
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Colliders whose chain did not move skip their pose check, so every way of placing an
// ancestor must reach the collider's shape by the next step, and a collider under nothing
// that moved must stay put.
TEST_F(PhysicsWorldTest, EveryWayOfPlacingAnAncestorMovesABodilessCollider) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root);
    GameObject* leaf = Box("leaf", {0, 0}, {1, 1}, RigidbodyType2D::Static, false);
    leaf->SetParent(mid, false);
    GameObject* still = Box("still", {20, 0}, {1, 1}, RigidbodyType2D::Static, false);
    GameObject* elsewhere = GameObject::Create("elsewhere");
    elsewhere->SetPosition({-30, 5});
    auto* shape = leaf->GetComponent<Collider2D>();
    Step(2);

    struct Case {
        const char* what;
        std::function<void()> place;
    };
    const Case cases[] = {
        {"local position of the parent",
         [&] {
             mid->SetLocalPosition(Vec2{3, 0});
         }},
        {"local position with depth",
         [&] {
             mid->SetLocalPosition(engine::Vec3{3, 2, 1});
         }},
        {"world position of the root",
         [&] {
             root->SetPosition({-4, 1});
         }},
        {"rotation of the root", [&] { root->SetRotation(90); }},
        {"local rotation of the parent", [&] { mid->SetLocalRotation(-45); }},
        {"scale of the root",
         [&] {
             root->SetLocalScale({2, 2});
         }},
        {"re-parented, world pose kept",
         [&] {
             leaf->SetParent(elsewhere, true);
             elsewhere->SetPosition({-28, 5});
         }},
        {"re-parented, local pose kept", [&] { leaf->SetParent(root, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.place();
        const Vec2 expected = leaf->position();
        Step();
        EXPECT_NEAR(shape->bounds().center.x, expected.x, 1e-3f);
        EXPECT_NEAR(shape->bounds().center.y, expected.y, 1e-3f);
        EXPECT_NEAR(still->GetComponent<Collider2D>()->bounds().center.x, 20.0f, 1e-5f);
        // A query right after the move sees the new place too.
        EXPECT_EQ(Physics2D::OverlapPoint(expected, Physics2D::kAllLayers), shape);
    }
}

}  // namespace
}  // namespace physics_test
