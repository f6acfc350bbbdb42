#include <gtest/gtest.h>

#include "engine/anim/tween_manager.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/main_model.h"
#include "game/level/character_controller2d.h"
#include "game/level/game_controller.h"
#include "game/level/game_play_scene.h"
#include "game/level/input_controller.h"

namespace {

using ballrun::CharacterController2D;
using ballrun::GameController;
using engine::GameObject;
using engine::Vec2;

constexpr int kBallLayer = 8;
constexpr int kGroundLayer = 9;

// A test level built in the test: a floor, a wall on the right, a cloud and an elevator.
class MotorTest : public ::testing::Test {
  protected:
    // Systems belong to the engine for the fixture's life; SetUp may run again per case.
    MotorTest() {
        eng.AddSystem(std::make_unique<engine::PhysicsSystem>());
        eng.AddSystem(std::make_unique<engine::TweenManager>());
    }
    void SetUp() override {
        engine::Time::Reset();
        scene = engine::SceneManager::CreateEmptyScene("motor");
        Block("floor", "ground", {0, -0.5f}, {60, 1});
    }
    void TearDown() override {
        engine::SceneManager::Shutdown();
        engine::Time::Reset();
        ballrun::MainModel::ResetForTests();
    }
    GameObject* Block(const char* name, const char* tag, Vec2 at, Vec2 size) {
        GameObject* o = GameObject::Create(name);
        o->SetTag(tag);
        o->SetLayer(kGroundLayer);
        o->SetPosition(at);
        o->AddComponent<engine::BoxCollider2D>(engine::BoxCollider2D::Def{size, {}});
        return o;
    }
    CharacterController2D* Ball(Vec2 at) {
        GameObject* o = GameObject::Create("ball");
        o->SetTag("Player");
        o->SetLayer(kBallLayer);
        o->SetPosition(at);
        engine::Rigidbody2D::Def def;
        def.freezeRotation = true;
        def.gravityScale = 4;
        def.bullet = true;
        auto* body = o->AddComponent<engine::Rigidbody2D>(def);
        auto* col =
            o->AddComponent<engine::CircleCollider2D>(engine::CircleCollider2D::Def{0.5f, {}});
        auto* m = o->AddComponent<CharacterController2D>();
        m->m_rigidbody2D = body;
        m->m_collider = col;
        m->m_groundLayer = 1u << kGroundLayer;
        m->m_maxVelocity = 6;
        m->m_physicMaterials = {{0.01f, 0.0f}, {0.0f, 0.0f}};
        return m;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            eng.RunFrame(0.02);  // one physics step a frame
    }
    engine::Engine eng;
    engine::Scene* scene = nullptr;
};

TEST_F(MotorTest, RisingSkipsTheGroundCheckSoAJumpIsNotCancelled) {
    CharacterController2D* m = Ball({0, 0.5f});
    GameController::ReadyPlay();
    Steps(10);
    ASSERT_TRUE(m->m_isGrounded);
    int checks = 0;
    auto sub = m->groundEvent.Subscribe([&](bool) { ++checks; });
    ballrun::InputController::jumpAction.Raise();
    Steps(3);
    EXPECT_EQ(checks, 0);
    EXPECT_FALSE(m->m_isGrounded);
    EXPECT_GT(m->m_rigidbody2D->velocity().y, 1.0f);
    // Two presses before landing: only the first acts.
    float vy = m->m_rigidbody2D->velocity().y;
    ballrun::InputController::jumpAction.Raise();
    EXPECT_FLOAT_EQ(m->m_rigidbody2D->velocity().y, vy);
}

TEST_F(MotorTest, CloudsAndElevatorsGroundOnlyABallThatIsNotRising) {
    struct Case {
        const char* tag;
        float vy;
        bool grounded;
    } cases[] = {{"cloud", 0.5f, false},    {"cloud", 0.0f, true},    {"cloud", -1.0f, true},
                 {"elevator", 0.5f, false}, {"elevator", 0.0f, true}, {"ground", 0.5f, true}};
    for (auto c : cases) {
        SetUp();
        Block("platform", c.tag, {20, 2}, {4, 0.5f});
        CharacterController2D* m = Ball({20, 2.76f});
        Steps(1);
        m->m_rigidbody2D->SetVelocity({0, c.vy});
        m->CheckGrounded();
        EXPECT_EQ(m->m_isGrounded, c.grounded) << c.tag << " vy " << c.vy;
        TearDown();
    }
}

TEST_F(MotorTest, FirstStepAtAGroundWallCutsTheFallThenTheBallSlides) {
    Block("wall", "ground", {3.05f, 5}, {1, 10});
    CharacterController2D* m = Ball({1.0f, 4.0f});
    // The velocity as the motor leaves it in each move step, before the world steps.
    std::vector<float> wallVy;
    auto sub = m->moveEvent.Subscribe([&](int, const std::string& tag, GameObject*) {
        if (tag == "ground") wallVy.push_back(m->m_rigidbody2D->velocity().y);
    });
    m->OnPlayReady();
    for (int i = 0; i < 100 && wallVy.size() < 4; ++i)
        Steps(1);
    ASSERT_EQ(wallVy.size(), 4u);
    EXPECT_FLOAT_EQ(wallVy[0], 0.0f) << "the first step at the wall cuts the fall";
    ASSERT_TRUE(m->m_rigidbody2D->sharedMaterial().has_value());
    EXPECT_FLOAT_EQ(m->m_rigidbody2D->sharedMaterial()->friction, 0.0f);
    EXPECT_LT(wallVy[3], wallVy[1]) << "later steps leave it alone: the ball slides";

    // A jump in the air against the wall reverses the run and kicks off at full speed.
    ASSERT_FALSE(m->m_isGrounded);
    EXPECT_TRUE(m->m_readyReverse);
    m->Jump();
    EXPECT_EQ(m->m_direction, -1);
    EXPECT_FLOAT_EQ(m->m_rigidbody2D->velocity().y, m->m_maxForceVelocityY);
    Steps(5);
    EXPECT_LT(m->m_rigidbody2D->velocity().x, 0.0f);
}

// A jump tapped as the ball reaches a step lower than the jump carries it up the face and onto
// the step, however close to the face the tap comes; a wall higher than the jump still holds
// the ball where it meets it, ready for a wall jump.
TEST_F(MotorTest, AJumpAtAStepLowerThanItsHeightClearsItAndAHigherWallHoldsTheBall) {
    struct Case {
        float height;  // of the face, from the floor (top at y = 0)
        float gap;     // between the ball and the face when it jumps
        bool over;
    } cases[] = {{2.0f, 0.05f, true},
                 {2.0f, 0.2f, true},
                 {2.0f, 0.4f, true},
                 {8.0f, 0.05f, false},
                 {8.0f, 0.4f, false}};
    for (const Case& c : cases) {
        SetUp();
        const float face = 6.0f;
        Block("step", "ground", {face + 5.0f, c.height / 2}, {10, c.height});
        CharacterController2D* m = Ball({1.0f, 0.5f});
        m->m_maxForceVelocityY = 14;  // rises 2.5 under this gravity
        std::vector<float> wallVy;    // as the motor leaves it in each move step at the face
        auto sub = m->moveEvent.Subscribe([&](int, const std::string& tag, GameObject*) {
            if (tag == "ground") wallVy.push_back(m->m_rigidbody2D->velocity().y);
        });
        m->OnPlayReady();
        for (int i = 0; i < 200 && m->gameObject()->position().x < face - 0.5f - c.gap; ++i)
            Steps(1);
        ASSERT_TRUE(m->m_isGrounded);
        m->Jump();
        Steps(60);
        const Vec2 at = m->gameObject()->position();
        if (c.over) {
            EXPECT_GT(at.x, face + 0.5f) << "height " << c.height << " gap " << c.gap;
            EXPECT_NEAR(at.y, c.height + 0.5f, 0.05f) << "on the step, gap " << c.gap;
        } else {
            ASSERT_FALSE(wallVy.empty()) << "gap " << c.gap;
            EXPECT_FLOAT_EQ(wallVy[0], 0.0f) << "the rise stops at the wall, gap " << c.gap;
            EXPECT_LT(at.x, face) << "gap " << c.gap;
        }
        TearDown();
    }
}

TEST_F(MotorTest, ABossLevelWaitsForReadyPlayAndStopsStopTheBall) {
    CharacterController2D* m = Ball({0, 0.5f});
    GameController::BossDie(false);
    GameController::Ready();
    EXPECT_TRUE(m->m_stop);
    GameController::ReadyPlay();
    EXPECT_FALSE(m->m_stop);
    EXPECT_FALSE(m->m_stopMove);
    Steps(20);
    EXPECT_GT(m->gameObject()->position().x, 0.5f);
    GameController::StopPlayer(false);  // death: out of the simulation
    EXPECT_FALSE(m->m_rigidbody2D->simulated());
    Vec2 at = m->gameObject()->position();
    Steps(20);
    EXPECT_EQ(m->gameObject()->position(), at);
    GameController::ResumePlayer();
    EXPECT_TRUE(m->m_rigidbody2D->simulated());
    m->Lock();
    ballrun::InputController::jumpAction.Raise();
    EXPECT_LT(m->m_rigidbody2D->velocity().y, 1.0f);
    m->UnLock();
    m->UnLock();
    EXPECT_EQ(ballrun::InputController::jumpAction.SubscriberCount(), 1u);
}

// A star level: the stars announce the target on their first update, while the opening mask
// still runs. The ball holds still until the mask has opened, and a tap in the first frame
// it runs jumps.
TEST_F(MotorTest, AStarLevelHoldsTheBallUntilReadyAndTheFirstTapThenJumps) {
    ballrun::MainModel::configLoaded = true;
    CharacterController2D* m = Ball({0, 0.5f});
    auto* input = GameObject::Create("input")->AddComponent<ballrun::InputController>();
    GameObject::Create("hud")->AddComponent<ballrun::GamePlayScene>();
    int readyAt = -1, frame = 0;
    auto sub = GameController::readyEvent.Subscribe([&] { readyAt = frame; });
    Steps(1);                      // first updates: the HUD starts the level
    GameController::LevelReady();  // the content is in place: the mask starts opening
    GameController::UpdateTarget(ballrun::TargetType::Star);
    const Vec2 start = m->gameObject()->position();
    for (frame = 1; frame < 200 && readyAt < 0; ++frame) {
        Steps(1);
        ASSERT_NEAR(m->gameObject()->position().x, start.x, 1e-4f) << "frame " << frame;
    }
    ASSERT_GE(readyAt, 95) << "the mask takes 2 s";
    input->JumOnclick();
    Steps(1);
    EXPECT_GT(m->m_rigidbody2D->velocity().y, 1.0f) << "the first tap jumps";
    EXPECT_GT(m->gameObject()->position().x, start.x) << "and the ball runs";
}

// A ball that dies in the air comes back on the ground at its save point: the jump state of
// the death is gone, and a tap before the first physics step after the revive jumps straight
// up, in the direction the ball runs.
TEST_F(MotorTest, TheFirstTapAfterAReviveJumpsWhateverTheBallDidAsItDied) {
    struct Case {
        const char* death;
        Vec2 wall;  // a "ground" wall the ball dies against; none at x 0
    } cases[] = {{"rising after a jump", {0, 0}}, {"sliding down a wall", {3.05f, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.death);
        SetUp();
        if (c.wall.x != 0) Block("wall", "ground", c.wall, {1, 10});
        CharacterController2D* m = Ball({c.wall.x != 0 ? 1.0f : -10.0f, 4.0f});
        m->OnPlayReady();
        Steps(c.wall.x != 0 ? 30 : 60);
        ballrun::InputController::jumpAction.Raise();
        Steps(2);
        ASSERT_FALSE(m->m_isGrounded);
        ASSERT_EQ(m->m_readyReverse, c.wall.x != 0);
        GameController::StopPlayer(false);
        m->gameObject()->SetPosition({-20, 0.5f});  // the save point, as the ball's revive does
        Steps(50);                                  // the second before the motor is let go
        GameController::ResumePlayer();
        ballrun::InputController::jumpAction.Raise();
        EXPECT_EQ(m->m_direction, 1) << "the tap does not turn the ball";
        Steps(1);
        EXPECT_GT(m->m_rigidbody2D->velocity().y, 1.0f) << "the tap jumps";
        EXPECT_GT(m->m_rigidbody2D->velocity().x, 0.0f);
        TearDown();
    }
}

}  // namespace
