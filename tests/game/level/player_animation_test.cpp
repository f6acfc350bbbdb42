/*
 * Checks the ball's animation states, its facing and its mirrored view by calling the player's
 * handlers directly. The table test sets the starting state by hand for each row, while the other
 * two make several calls in a row, so their order matters. No test runs a frame, so every change
 * checked here is made inside a handler call.
 */
#include <gtest/gtest.h>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "game/level/player.h"

namespace {

using ballrun::Player;
using A = Player::AnimState;
using B = Player::BodyState;

// The ball's animation state machine, driven through the motor's events as the motor
// raises them; without a skeleton the animations themselves are not played.
class PlayerAnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::SceneManager::CreateEmptyScene("t");
        // Only the facing test gives the player a skeleton, so the handlers must also work without
        // one.
        player = engine::GameObject::Create("ball")->AddComponent<Player>();
    }
    void TearDown() override {
        engine::SceneManager::Shutdown();
        engine::Time::Reset();
    }
    engine::Engine eng;
    Player* player = nullptr;
};

TEST_F(PlayerAnimationTest, TransitionsFollowTheTable) {
    // The fields from, body and wall are set before the call and to is expected after it. Hurt
    // survives a jump, a landing and a wall, and MoveOff survives a fall. Landing from Fall gives
    // AirOff, or Idle when the ball is at a wall.
    struct Step {
        const char* what;
        A from;
        B body;
        bool wall;
        A to;
    } steps[] = {
        {"jump", A::Move, B::Ground, false, A::Jump},
        {"jump", A::Hurt, B::Ground, false, A::Hurt},
        {"fall", A::Jump, B::Air, false, A::Fall},
        {"fall", A::MoveOff, B::Air, false, A::MoveOff},
        {"land", A::Fall, B::Air, false, A::AirOff},
        {"land", A::Fall, B::Air, true, A::Idle},
        {"land", A::Hurt, B::Air, false, A::Hurt},
        {"move", A::Idle, B::Ground, false, A::Move},
        {"move", A::AirOff, B::Ground, false, A::AirOff},
        {"wall", A::Move, B::Ground, false, A::MoveOff},
        {"wall", A::Jump, B::Air, false, A::MoveOff},
        {"box", A::Move, B::Ground, false, A::Move},
        {"wall", A::Hurt, B::Air, false, A::Hurt},
    };
    for (const auto& s : steps) {
        // Writing all three fields for each row lets the rows share one player without depending
        // on each other. Facing is not reset, and this test does not check it.
        player->m_animState = s.from;
        player->m_bodyState = s.body;
        player->m_isWall = s.wall;
        std::string what = s.what;
        if (what == "jump") player->Jump();
        if (what == "fall") player->Fall();
        if (what == "land") player->OnGround(true);
        if (what == "move") player->Move(1, "");
        // The tag makes the difference: from Move, "ground" leads to MoveOff, while "object-box"
        // leaves the state at Move.
        if (what == "wall") player->Move(1, "ground");
        if (what == "box") player->Move(1, "object-box");
        EXPECT_EQ(static_cast<int>(player->m_animState), static_cast<int>(s.to))
            << what << " from " << static_cast<int>(s.from);
    }
}

TEST_F(PlayerAnimationTest, FacingFlipsAwayFromAGroundWallAndTheMirrorLagsOneStep) {
    engine::GameObject* view = engine::GameObject::Create("view", player->gameObject());
    player->m_skeleton = view->AddComponent<engine::SkeletonAnimation>();
    // The mirror is the x scale of the skeleton's own object, a child of the ball. Over the four
    // Move calls below, facing and mirror go 1 and 1, -1 and 1, -1 and 1, then -1 and -1.
    auto mirror = [&] { return view->localScale().x; };
    player->m_animState = A::Move;
    player->m_bodyState = B::Air;
    player->Move(1, "");
    EXPECT_EQ(player->m_direction, 1);
    EXPECT_EQ(mirror(), 1.0f);
    player->Move(1, "ground");  // reaches the wall: facing flips, the mirror waits
    EXPECT_EQ(player->m_direction, -1);
    EXPECT_TRUE(player->m_isWall);
    EXPECT_EQ(mirror(), 1.0f);
    // Set by hand in place of a jump off the wall; Jump() itself is not called.
    player->m_animState = A::Jump;
    player->Move(-1, "");  // leaves the wall running the other way: the mirror still waits
    EXPECT_EQ(player->m_direction, -1);
    EXPECT_EQ(mirror(), 1.0f);
    player->Move(-1, "");  // one step later it follows
    EXPECT_EQ(mirror(), -1.0f);
}

TEST_F(PlayerAnimationTest, IdleAfterHurtNeedsTheHurtToEnd) {
    player->m_animState = A::Hurt;
    // The argument decides whether Hurt may end: false leaves it in place, true lets the ball go
    // idle.
    player->Idle(false);
    EXPECT_EQ(player->m_animState, A::Hurt);
    player->Idle(true);
    EXPECT_EQ(player->m_animState, A::Idle);
}

}  // namespace
