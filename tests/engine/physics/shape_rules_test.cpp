#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/convex_decomposition.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/shape_rules.h"
#include "tests/engine/physics/physics_test_support.h"

namespace physics_test {
namespace {

using engine::ConvexDecomposition;
using engine::ShapeRules;

void SetPolygon(const std::vector<Vec2>& points) {
    std::vector<b2Vec2> v;
    for (Vec2 p : points)
        v.emplace_back(p.x, p.y);
    b2PolygonShape shape;
    shape.Set(v.data(), static_cast<int32>(v.size()));
}

double Area(const std::vector<Vec2>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 u = p[i], w = p[(i + 1) % p.size()];
        a += static_cast<double>(u.x) * w.y - static_cast<double>(w.x) * u.y;
    }
    return 0.5 * a;
}

class ShapeRulesTest : public ::testing::Test {
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// What Box2D's polygon builder aborts on is refused here, table by table against the library.
TEST_F(ShapeRulesTest, PolygonsBox2DAbortsOnAreRefused) {
    struct Case {
        const char* name;
        std::vector<Vec2> points;
        const char* reason;
    } cases[] = {
        {"two points", {{0, 0}, {1, 0}}, "3 to 8"},
        {"nine points",
         {{0, 0},
          {1, 0},
          {2, 0.5f},
          {2.5f, 1},
          {2.6f, 2},
          {2, 3},
          {1, 3.2f},
          {0, 3},
          {-0.5f, 1.5f}},
         "3 to 8"},
        {"on one line", {{0, 0}, {1, 0}, {2, 0}}, "one line"},
        {"welded together", {{0, 0}, {0.001f, 0}, {0, 0.001f}}, "closer together"},
        {"sliver", {{0, 0}, {1, 0}, {0.5f, 1e-7f}}, "no area"},
    };
    for (const auto& c : cases) {
        const std::string why = ShapeRules::PolygonProblem(c.points);
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
        EXPECT_DEATH(SetPolygon(c.points), "") << c.name << ": Box2D does abort on it";
    }
}

// Random near-degenerate polygons at every scale and distance: whatever the rules accept,
// Box2D takes without an assertion (checked in one child process for all of them).
TEST_F(ShapeRulesTest, WhatTheRulesAcceptBox2DTakes) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<std::vector<Vec2>> accepted;
    int refused = 0;
    for (int i = 0; i < 4000; ++i) {
        const float scale = std::pow(10.0f, -3.0f + 4.0f * (unit(rng) + 1.0f) / 2.0f);
        const float flat = std::pow(10.0f, -6.0f * (unit(rng) + 1.0f) / 2.0f);
        const Vec2 at{unit(rng) * 9000.0f, unit(rng) * 9000.0f};
        const int n = 3 + static_cast<int>(rng() % 6);
        std::vector<Vec2> p;
        for (int k = 0; k < n; ++k)
            p.push_back(at + Vec2{unit(rng) * scale, unit(rng) * scale * flat});
        if (ShapeRules::PolygonProblem(p).empty())
            accepted.push_back(std::move(p));
        else
            ++refused;
    }
    ASSERT_GT(accepted.size(), 500u);
    ASSERT_GT(refused, 500) << "the cases reach the edge of what Box2D takes";
    EXPECT_EXIT(
        {
            for (const auto& p : accepted)
                SetPolygon(p);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ShapeRulesTest, ChainsAndRays) {
    EXPECT_TRUE(ShapeRules::ChainProblem(std::vector<Vec2>{{0, 0}, {1, 0}}, false).empty());
    EXPECT_FALSE(ShapeRules::ChainProblem(std::vector<Vec2>{{0, 0}, {1, 0}}, true).empty());
    EXPECT_FALSE(ShapeRules::ChainProblem(std::vector<Vec2>{{0, 0}, {0.001f, 0}}, false).empty());
    // A loop's closing pair counts too (Box2D checks it when it copies the chain).
    EXPECT_FALSE(
        ShapeRules::ChainProblem(std::vector<Vec2>{{0, 0}, {1, 0}, {1, 1}, {0.001f, 0}}, true)
            .empty());
    EXPECT_FALSE(ShapeRules::RayAccepted({1e9f, 0}, {1e9f + 1.0f, 0}));
    EXPECT_TRUE(ShapeRules::RayAccepted({0, 0}, {1, 0}));
    EXPECT_FALSE(ShapeRules::InWorld({0, 10001}));
    EXPECT_FALSE(ShapeRules::InWorld({NAN, 0}));
}

// An outline of a designer's terrain, wiggly on top: `n` points over a flat bottom.
std::vector<Vec2> Terrain(int n) {
    std::vector<Vec2> p;
    for (int i = 0; i < n - 2; ++i) {
        const float x = 0.05f * static_cast<float>(i);
        p.push_back({x, 3.0f + std::sin(x * 3.0f) + 0.3f * std::sin(x * 17.0f)});
    }
    p.push_back({0.05f * static_cast<float>(n - 3), 0});
    p.push_back({0, 0});
    return p;  // clockwise, as drawn left to right on top
}

TEST_F(ShapeRulesTest, OutlinesBecomeConvexPiecesThatCoverThemAndBox2DTakes) {
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
        size_t maxPieces;
    } cases[] = {
        {"square", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 1},
        {"comb",
         {{0, 0},
          {1, 0},
          {1, 3},
          {2, 3},
          {2, 0},
          {3, 0},
          {3, 3},
          {4, 3},
          {4, 0},
          {5, 0},
          {5, 4},
          {0, 4}},
         6},
        {"points on the edges", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {0, 2}}, 1},
        {"terrain", Terrain(10000), 10000},
    };
    std::vector<std::vector<Vec2>> all;
    for (auto& c : cases) {
        ConvexDecomposition d = ConvexDecomposition::Of(c.outline);
        EXPECT_EQ(d.problem, "") << c.name;
        EXPECT_LE(d.pieces.size(), c.maxPieces) << c.name;
        double area = 0;
        for (const auto& piece : d.pieces) {
            EXPECT_GT(Area(piece), 0.0) << c.name << ": counter-clockwise";
            EXPECT_EQ(ShapeRules::PolygonProblem(piece), "") << c.name;
            area += Area(piece);
            all.push_back(piece);
        }
        EXPECT_NEAR(area, std::fabs(Area(c.outline)), 1e-3 * std::fabs(Area(c.outline))) << c.name;
    }
    EXPECT_EXIT(
        {
            for (const auto& p : all)
                SetPolygon(p);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ShapeRulesTest, OutlinesThePhysicsCannotUseSayWhy) {
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
        const char* problem;
    } cases[] = {
        {"two points", {{0, 0}, {4, 0}}, "no area"},
        {"a line", {{0, 0}, {4, 0}, {8, 0}}, "no area"},
        {"bow tie", {{0, 0}, {4, 4}, {4, 0}, {0, 2}}, "crosses"},
        {"touching itself", {{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}, "crosses or touches"},
        {"too many points", Terrain(ConvexDecomposition::kMaxPoints + 1), "at most 10000"},
        {"not a number", {{0, 0}, {4, NAN}, {0, 4}}, "not a number"},
    };
    for (auto& c : cases) {
        ConvexDecomposition d = ConvexDecomposition::Of(c.outline);
        EXPECT_NE(d.problem.find(c.problem), std::string::npos) << c.name << ": " << d.problem;
        for (const auto& piece : d.pieces)
            EXPECT_EQ(ShapeRules::PolygonProblem(piece), "") << c.name;
    }
}

class ShapeRulesWorldTest : public PhysicsTest {};

// A collider whose shape breaks a rule says so before it is built, and leaves it out (with a
// log line) instead of aborting; a ray far from the origin that rounds to nothing is no hit.
TEST_F(ShapeRulesWorldTest, CollidersAndRaysNeverHandBox2DWhatItRefuses) {
    GameObject* o = GameObject::Create("bow tie");
    engine::PolygonCollider2D::Def def;
    def.points = {{0, 0}, {4, 4}, {4, 0}, {0, 2}};
    auto* poly = o->AddComponent<engine::PolygonCollider2D>(def);
    EXPECT_NE(world().ShapeProblem(*poly).find("crosses"), std::string::npos);

    GameObject* far = GameObject::Create("far");
    far->SetPosition({20000, 0});
    auto* box = far->AddComponent<engine::BoxCollider2D>();
    EXPECT_NE(world().ShapeProblem(*box).find("outside the world"), std::string::npos);

    engine::LogCapture captured;
    Step();
    EXPECT_TRUE(captured.Contains("'bow tie': Box2D cannot take an outline that crosses"))
        << captured.text();
    EXPECT_GT(poly->shapeCount(), 0) << "a best-effort cover still collides";
    EXPECT_FALSE(engine::Physics2D::Raycast({1e9f, 0}, {1, 0}, 1.0f));
}

}  // namespace
}  // namespace physics_test
