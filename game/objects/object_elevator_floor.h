#pragma once
// An elevator's floor: carries the ball while it stays in the floor's trigger (the ride rule
// of PlatformRide).

#include "engine/core/component.h"

namespace ballrun {

class ObjectElevatorFloor : public engine::Component {
  public:
    void OnTriggerStay2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
};

}  // namespace ballrun
