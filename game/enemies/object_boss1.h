#pragma once
// The first boss, a brute: after a 2 s stand it hops towards the ball three times (1 s of
// standing, then a 1 s hop of at most 5 units sideways at its own height, the camera shaking at
// take-off and landing), then stands stunned for m_timeStun seconds with its weak spot (the stun
// effect, ObjectBoss1Child) shown. A hit ends the stun: "hit" plays and the hops start again.
// A stop lets a hop in the air land but starts no further hop.

#include "game/enemies/object_boss.h"

namespace ballrun {

class ObjectBoss1 : public ObjectBoss {
  public:
    static constexpr const char* ANIM_IDLE = "stand";
    static constexpr const char* ANIM_JUMP = "jump_1";
    static constexpr const char* ANIM_STUN = "stun";
    static constexpr const char* ANIM_HIT = "hit";
    static constexpr const char* ANIM_DEAD = "dead";

    static constexpr float kMaxHopX = 5.0f;    // units sideways per hop
    static constexpr float kHopHeight = 5.0f;  // units above the line
    static constexpr float kHopTime = 1.0f;    // seconds

    int m_countJump = 0;

    static void Reflect(engine::ComponentType<ObjectBoss1>& t);

    engine::Routine WaitingJump();
    void OnJumpComplete();
    engine::Routine StartStun();

  protected:
    engine::Routine StartBoss() override;
    void OnAnimationDone(const std::string& name) override;
};

}  // namespace ballrun
