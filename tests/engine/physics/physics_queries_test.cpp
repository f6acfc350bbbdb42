#include "engine/physics/edge_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "tests/engine/physics/physics_test_support.h"

namespace physics_test {
namespace {

using engine::LayerMask;
using engine::Physics2D;
using engine::RaycastHit2D;
using engine::RigidbodyType2D;

class PhysicsQueriesTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        LayerMask::SetName(8, "ground");
        // Walls 1 wide at x = 2, 4, 6; the middle one on "ground"; a trigger at x = 1.
        for (int i = 0; i < 3; ++i)
            walls[i] = Box("wall" + std::to_string(i), {2.0f + 2.0f * i, 0}, {1, 4},
                           RigidbodyType2D::Static, false);
        walls[1]->SetLayer(8);
        trigger = TriggerBox("trigger", {1, 0}, {0.5f, 4});
    }
    Collider2D* C(GameObject* o) { return o->GetComponent<Collider2D>(); }

    GameObject* walls[3] = {};
    GameObject* trigger = nullptr;
};

TEST_F(PhysicsQueriesTest, RaycastFindsTheNearestHitOnMaskedLayers) {
    // Queries see colliders made this frame, before any step.
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 100, Physics2D::kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, C(trigger)) << "triggers are hit by default";
    EXPECT_NEAR(hit.distance, 0.75f, 1e-4f);

    Physics2D::SetQueriesHitTriggers(false);
    hit = Physics2D::Raycast({0, 0}, {2, 0});  // direction need not be unit length
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, C(walls[0]));
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.fraction, 1.5f / Physics2D::kMaxDistance, 1e-7f);

    hit = Physics2D::Raycast({0, 0}, {1, 0}, 10, LayerMask::GetMask({"ground"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, C(walls[1]));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.4f));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}, 100));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 100)) << "no direction, no hit";

    std::vector<RaycastHit2D> all = Physics2D::RaycastAll({0, 0}, {1, 0}, 100);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, C(walls[0]));
    EXPECT_EQ(all[1].collider, C(walls[1]));
    EXPECT_EQ(all[2].collider, C(walls[2]));

    // From inside a collider: hit at distance 0, normal against the direction.
    hit = Physics2D::Raycast({2, 0}, {1, 0}, 100);
    EXPECT_EQ(hit.collider, C(walls[0]));
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_EQ(hit.normal, (Vec2{-1, 0}));
    Physics2D::SetQueriesStartInColliders(false);
    EXPECT_EQ(Physics2D::Raycast({2, 0}, {1, 0}, 100).collider, C(walls[1]));
}

TEST_F(PhysicsQueriesTest, BoxCastStopsAtTheFirstSurfaceAndStartsInsideAtZero) {
    Physics2D::SetQueriesHitTriggers(false);
    RaycastHit2D hit = Physics2D::BoxCast({0, 0}, {1, 1}, 0, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, C(walls[0]));
    EXPECT_NEAR(hit.distance, 1.0f, 0.003f) << "box face 0.5 reaches wall face 1.5";
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 1.5f, 0.003f);
    EXPECT_NEAR(hit.centroid.x, 1.0f, 0.003f);

    // Rotated 45°: the corner leads, half a diagonal ahead of the centre.
    hit = Physics2D::BoxCast({0, 0}, {1, 1}, 45, {1, 0}, 10);
    EXPECT_NEAR(hit.distance, 1.5f - std::sqrt(0.5f), 0.003f);

    hit = Physics2D::BoxCast({0, 0}, {1, 1}, 0, {1, 0}, 10, LayerMask::GetMask({"ground"}));
    EXPECT_EQ(hit.collider, C(walls[1]));
    EXPECT_NEAR(hit.distance, 3.0f, 0.003f);
    EXPECT_FALSE(Physics2D::BoxCast({0, 0}, {1, 1}, 0, {1, 0}, 0.9f));
    EXPECT_FALSE(Physics2D::BoxCast({0, 3}, {1, 1}, 0, {1, 0}, 10)) << "passes above";

    hit = Physics2D::BoxCast({1.6f, 0}, {1, 1}, 0, {1, 0}, 10);
    EXPECT_EQ(hit.collider, C(walls[0]));
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_EQ(hit.normal, (Vec2{-1, 0}));
    ASSERT_EQ(Physics2D::BoxCastAll({0, 0}, {1, 1}, 0, {1, 0}, 10).size(), 3u);
}

// The character motor's ground check: its collider's bounds cast 0.2 down on the ground mask.
TEST_F(PhysicsQueriesTest, GroundCheckOfARestingBallHitsAtOnceOnTerrainChains) {
    GameObject* ground = GameObject::Create("terrain");
    ground->SetLayer(8);
    engine::EdgeCollider2D::Def def;
    def.points = {{-20, 10}, {20, 10}};
    ground->AddComponent<engine::EdgeCollider2D>(def);
    GameObject* ball = Ball("ball", {0, 11});
    Step(60);
    engine::Bounds2D b = ball->GetComponent<Collider2D>()->bounds();
    EXPECT_NEAR(b.min().y, 10.0f, 0.02f);
    uint32_t groundMask = LayerMask::GetMask({"ground"});
    RaycastHit2D hit = Physics2D::BoxCast(b.center, b.size, 0, {0, -1}, 0.2f, groundMask);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 0.0f, 0.02f);

    ball->GetComponent<engine::Rigidbody2D>()->SetPosition({0, 10.6f});  // 0.1 above
    b = ball->GetComponent<Collider2D>()->bounds();
    hit = Physics2D::BoxCast(b.center, b.size, 0, {0, -1}, 0.2f, groundMask);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 0.1f, 0.003f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f) << "either side of a two-sided edge";
    EXPECT_FALSE(Physics2D::BoxCast(b.center, b.size, 0, {0, -1}, 0.05f, groundMask));
    EXPECT_FALSE(Physics2D::BoxCast(b.center, b.size, 0, {0, -1}, 0.2f, ~groundMask & ~(1u << 0)));
}

// Queries keep a box per layer to cut rays and casts short; it must follow at once a body
// put somewhere by code, a layer changed and a body switched back on, all between steps.
TEST_F(PhysicsQueriesTest, LayersAndPlacesChangedBetweenStepsAreSeenAtOnce) {
    const uint32_t ground = LayerMask::GetMask({"ground"});
    Step();
    ASSERT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 100, ground).collider, C(walls[1]));
    EXPECT_FALSE(Physics2D::Raycast({4.8f, 0}, {1, 0}, 100, ground));

    walls[2]->SetLayer(8);
    RaycastHit2D hit = Physics2D::Raycast({4.8f, 0}, {1, 0}, 100, ground);
    EXPECT_EQ(hit.collider, C(walls[2]));
    EXPECT_NEAR(hit.distance, 0.7f, 1e-4f);
    EXPECT_EQ(Physics2D::BoxCast({4.8f, 0}, {0.2f, 0.2f}, 0, {1, 0}, 100, ground).collider,
              C(walls[2]));

    GameObject* crate = Box("crate", {0, 10}, {1, 1});
    crate->SetLayer(8);
    Step();
    EXPECT_TRUE(Physics2D::RaycastAll({6.8f, 0}, {1, 0}, 100, ground).empty());
    auto* body = crate->GetComponent<engine::Rigidbody2D>();
    body->SetPosition({50, 0});
    std::vector<RaycastHit2D> all = Physics2D::RaycastAll({6.8f, 0}, {1, 0}, 100, ground);
    ASSERT_EQ(all.size(), 1u) << "the crate, moved out of the last step's box";
    EXPECT_EQ(all[0].collider, C(crate));
    EXPECT_NEAR(all[0].distance, 42.7f, 1e-3f);

    body->SetSimulated(false);
    EXPECT_TRUE(Physics2D::RaycastAll({6.8f, 0}, {1, 0}, 100, ground).empty());
    body->SetSimulated(true);
    EXPECT_EQ(Physics2D::RaycastAll({6.8f, 0}, {1, 0}, 100, ground).size(), 1u);

    // From inside, the fixtures holding the origin come first, then what the ray meets.
    all = Physics2D::RaycastAll({4, 0}, {1, 0}, 100, ground);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, C(walls[1]));
    EXPECT_EQ(all[0].distance, 0.0f);
    EXPECT_EQ(all[1].collider, C(walls[2]));
    EXPECT_EQ(all[2].collider, C(crate));
    EXPECT_EQ(Physics2D::Raycast({4, 0}, {1, 0}, 100, ground).collider, C(walls[1]));
}

TEST_F(PhysicsQueriesTest, OverlapsHonourShapeAndMask) {
    EXPECT_EQ(Physics2D::OverlapPoint({2, 1.9f}), C(walls[0]));
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr) << "between walls";
    EXPECT_EQ(Physics2D::OverlapPoint({4, 0}, LayerMask::GetMask({"Default"})), nullptr);

    EXPECT_EQ(Physics2D::OverlapCircle({3, 0}, 0.45f), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircleAll({3, 0}, 0.55f).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapBox({3, 0}, {0.9f, 0.9f}, 0), nullptr);
    EXPECT_NE(Physics2D::OverlapBox({3, 0}, {0.9f, 0.9f}, 45), nullptr)
        << "the rotated box's corners reach both walls";
    EXPECT_EQ(Physics2D::OverlapBoxAll({3, 0}, {0.9f, 0.9f}, 45).size(), 2u);
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), nullptr);

    // A concave outline is split into pieces but answers as one collider.
    GameObject* l = GameObject::Create("L");
    l->SetPosition({0, 10});
    engine::PolygonCollider2D::Def def;
    def.points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    auto* poly = l->AddComponent<engine::PolygonCollider2D>(def);
    EXPECT_GT(poly->shapeCount(), 1);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 11.5f}), poly);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 11.5f}), nullptr) << "the notch";
    EXPECT_EQ(Physics2D::OverlapBoxAll({1, 11}, {1.5f, 1.5f}, 0).size(), 1u);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// RaycastAny answers from per-layer grids once a layer has stood still for ten steps; its answer
// must be Raycast's for every ray, through every change that would leave a grid stale.
TEST_F(PhysicsQueriesTest, RaycastAnyAgreesWithRaycastThroughChanges) {
    using engine::EdgeCollider2D;
    GameObject* ground = GameObject::Create("chain");
    ground->SetLayer(8);
    EdgeCollider2D::Def edge;
    edge.points = {{-10, -3}, {-4, -2.5f}, {0, -3}, {10, -2}};
    ground->AddComponent<EdgeCollider2D>(edge);
    GameObject* crate = Box("crate", {3, 3}, {1, 1});
    crate->SetLayer(8);
    GameObject* ball = Ball("ball", {-3, 1}, 0.5f);

    const uint32_t masks[] = {Physics2D::kAllLayers, LayerMask::GetMask({"ground"}),
                              Physics2D::kDefaultRaycastLayers, 1u << 5};
    auto agree = [&](const char* when) {
        SCOPED_TRACE(when);
        int hits = 0;
        for (uint32_t mask : masks)
            for (float y = -4.0f; y <= 4.0f; y += 0.7f)
                for (float x = -6.0f; x <= 8.0f; x += 0.9f)
                    for (Vec2 dir : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, -1}, Vec2{0.6f, 0.8f}})
                        for (float len : {0.0f, 0.4f, 1.5f, 20.0f}) {
                            const bool any = Physics2D::RaycastAny({x, y}, dir, len, mask);
                            ASSERT_EQ(any,
                                      static_cast<bool>(Physics2D::Raycast({x, y}, dir, len, mask)))
                                << x << "," << y << " dir " << dir.x << "," << dir.y << " len "
                                << len << " mask " << mask;
                            hits += any;
                        }
        EXPECT_GT(hits, 0);
    };
    agree("before any step");
    Step(12);
    agree("grids built");
    walls[1]->SetPosition({4, 2.5f});  // a bodiless wall teleported by code
    agree("moved, before a step");
    Step(12);
    agree("moved, after steps");
    walls[0]->SetLayer(8);
    walls[2]->GetComponent<Collider2D>()->SetEnabled(false);
    agree("layer changed and a wall disabled");
    Physics2D::SetQueriesHitTriggers(false);
    Physics2D::SetQueriesStartInColliders(false);
    Step(12);
    agree("no triggers, no starts inside");
    GameObject::Destroy(crate);
    GameObject::Destroy(ball);
    Step(12);
    agree("bodies gone");
}

}  // namespace
}  // namespace physics_test
