#pragma once
// A cloud: a one-way platform (tag "cloud": the ball jumps up through it) that starts to
// crumble when the ball lands on it, gives way `m_timeShow` seconds later, stays away
// `m_timeHide` seconds and forms again. A ball still on it when it crumbles (it did not step
// off during the countdown) makes it cycle again once it has formed, until the ball leaves it
// during a countdown.
//
// Content: its own solid box collider (one-way through a PlatformEffector2D) and a skeleton
// view below it with "idle", "hit", "off" and "on".

#include "engine/anim/skeleton_animation.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/physics/box_collider2d.h"

namespace ballrun {

class ObjectCloud : public engine::Component {
  public:
    enum class State { Idle = 0, Awake = 1, Show = 2, Hide = 3 };

    float m_timeShow = 5.0f;  // seconds from the landing to the crumbling
    float m_timeHide = 2.0f;  // seconds the cloud stays away

    engine::Handle<engine::BoxCollider2D> m_collider;
    engine::Handle<engine::SkeletonAnimation> m_skeleton;
    State m_state = State::Idle;
    bool m_loop = false;

    static void Reflect(engine::ComponentType<ObjectCloud>& t);
    void Start() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;

  private:
    engine::Routine Crumble();
    engine::Routine Reform();
    void OnAnimComplete(engine::TrackEntry& entry);
    void Play(const char* animation, bool loop);
    engine::Subscription m_complete;
};

}  // namespace ballrun
