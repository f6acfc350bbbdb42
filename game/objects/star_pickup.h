#pragma once
// StarPickup: what a star and a treasure key share. Both show the star target on the HUD when
// they start, and both are taken by the ball alike (sound, burst, gone); only what the take
// is worth differs (Award).
//
// Content: a trigger collider; `m_effect` is the pickup burst, a skeleton view under it.

#include "engine/anim/skeleton_animation.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace ballrun {

class StarPickup : public engine::Component {
  public:
    engine::Handle<engine::SkeletonAnimation> m_effect;

    bool m_stop = false;  // collected

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

  protected:
    virtual void Award() = 0;
};

}  // namespace ballrun
