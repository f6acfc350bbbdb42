#pragma once
// The timing the shooting monsters share, driven by their skeleton: the rest animation looped,
// `m_timeShoot` seconds of waiting, then "attack" once; the shot leaves at the moment "attack"
// raises its event "attackready", and the rest starts again when "attack" has finished. The
// period is the wait plus the length of "attack". Owned by its monster; main thread only.

#include <functional>
#include <string>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace ballrun {

class ShootingRhythm {
  public:
    // Starts the rhythm on `owner` (which runs its waits), playing on `skeleton`. `wait` gives
    // the seconds of each wait; `fire` shoots.
    void Start(engine::Component& owner, engine::SkeletonAnimation* skeleton, std::string rest,
               std::function<float()> wait, std::function<void()> fire);
    // No wait, attack or shot any more (the monster dies); an attack already playing fires
    // nothing.
    void Stop();

  private:
    engine::Routine Rest();
    void Play(const std::string& animation, bool loop);

    engine::Component* m_owner = nullptr;
    engine::Handle<engine::SkeletonAnimation> m_skeleton;
    std::string m_rest;
    std::function<float()> m_wait;
    std::function<void()> m_fire;
    engine::RoutineId m_routine = 0;
    bool m_running = false;
    engine::Subscriptions m_subs;
};

}  // namespace ballrun
