// The cost of the physics layer over Box2D itself: 500 dynamic circles and boxes dropped on a
// ground, stepped by the engine's fixed step (transform sync, Box2D, write-back, contact
// bookkeeping and message dispatch to every component) and by a bare b2World built the same
// way. BM_PhysicsOverhead runs both in turn and reports engine / bare as "ratio".

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody2d.h"

namespace {

constexpr int kBodies = 500;
constexpr int kColumns = 25;
constexpr int kSteps = 200;  // 4 s: falling, piling up, most of the settling
constexpr float kDt = 0.02f;

engine::Vec2 Spawn(int i) {
    return {(i % kColumns) * 1.1f - kColumns * 0.55f + (i / kColumns % 2) * 0.3f,
            1.0f + (i / kColumns) * 1.1f};
}

struct BareWorld {
    b2World world{b2Vec2(0.0f, -9.81f)};
    BareWorld() {
        b2BodyDef gd;
        b2Body* ground = world.CreateBody(&gd);
        b2PolygonShape g;
        g.SetAsBox(20.0f, 0.5f, b2Vec2(0.0f, -0.5f), 0.0f);
        ground->CreateFixture(&g, 0.0f);
        g.SetAsBox(0.5f, 20.0f, b2Vec2(-16.0f, 20.0f), 0.0f);
        ground->CreateFixture(&g, 0.0f);
        g.SetAsBox(0.5f, 20.0f, b2Vec2(16.0f, 20.0f), 0.0f);
        ground->CreateFixture(&g, 0.0f);
        for (int i = 0; i < kBodies; ++i) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.position.Set(Spawn(i).x, Spawn(i).y);
            bd.angularDamping = 0.05f;
            b2Body* b = world.CreateBody(&bd);
            b2FixtureDef fd;
            fd.friction = 0.4f;
            b2CircleShape c;
            b2PolygonShape p;
            if (i % 2 == 0) {
                c.m_radius = 0.4f;
                fd.shape = &c;
                fd.density = 1.0f / (b2_pi * 0.16f);  // mass 1
            } else {
                p.SetAsBox(0.4f, 0.4f);
                fd.shape = &p;
                fd.density = 1.0f / 0.64f;
            }
            b->CreateFixture(&fd);
        }
    }
    void Step() { world.Step(kDt, 8, 3); }
};

struct EngineWorld {
    engine::Scene* scene = nullptr;
    engine::PhysicsSystem system;
    EngineWorld() {
        engine::Time::Reset();
        engine::Physics2D::ResetSettings();
        scene = engine::SceneManager::CreateEmptyScene("bench");
        engine::GameObject* ground = engine::GameObject::Create("ground");
        auto wall = [&](engine::Vec2 size, engine::Vec2 offset) {
            engine::BoxCollider2D::Def d;
            d.size = size;
            d.offset = offset;
            ground->AddComponent<engine::BoxCollider2D>(d);
        };
        wall({40, 1}, {0, -0.5f});
        wall({1, 40}, {-16, 20});
        wall({1, 40}, {16, 20});
        for (int i = 0; i < kBodies; ++i) {
            engine::GameObject* o = engine::GameObject::Create("body");
            o->SetPosition(Spawn(i));
            o->AddComponent<engine::Rigidbody2D>();
            if (i % 2 == 0) {
                engine::CircleCollider2D::Def d;
                d.radius = 0.4f;
                o->AddComponent<engine::CircleCollider2D>(d);
            } else {
                engine::BoxCollider2D::Def d;
                d.size = {0.8f, 0.8f};
                o->AddComponent<engine::BoxCollider2D>(d);
            }
        }
    }
    ~EngineWorld() { engine::SceneManager::Shutdown(); }
    void Step() { system.FixedStep(*scene); }
};

template <class World>
double RunSeconds() {
    World w;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i)
        w.Step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

template <class World>
void BM_Steps(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(RunSeconds<World>());
    state.counters["per_step"] =
        benchmark::Counter(static_cast<double>(kSteps) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::OneK::kIs1000);
}

void BM_PhysicsOverhead(benchmark::State& state) {
    double bare = 0.0, eng = 0.0;
    for (auto _ : state) {
        bare += RunSeconds<BareWorld>();
        const double e = RunSeconds<EngineWorld>();
        eng += e;
        state.SetIterationTime(e);
    }
    state.counters["ratio"] = bare > 0.0 ? eng / bare : 0.0;
}

}  // namespace

BENCHMARK_TEMPLATE(BM_Steps, BareWorld)
    ->Name("BM_BareB2World_500")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Steps, EngineWorld)
    ->Name("BM_EngineFixedStep_500")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsOverhead)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
