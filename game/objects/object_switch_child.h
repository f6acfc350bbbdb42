#pragma once
// A lever's plank: carries the ball while they touch (the ride rule of PlatformRide).

#include "engine/core/component.h"

namespace ballrun {

class ObjectSwitchChild : public engine::Component {
  public:
    void OnCollisionStay2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;
};

}  // namespace ballrun
