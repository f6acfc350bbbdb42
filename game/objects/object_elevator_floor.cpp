#include "game/objects/object_elevator_floor.h"

#include "engine/physics/collider2d.h"
#include "game/objects/platform_ride.h"

namespace ballrun {

void ObjectElevatorFloor::OnTriggerStay2D(engine::Collider2D* other) {
    if (other) PlatformRide::Stay(*gameObject(), other->gameObject());
}

void ObjectElevatorFloor::OnTriggerExit2D(engine::Collider2D* other) {
    if (other) PlatformRide::Leave(*gameObject(), other->gameObject());
}

}  // namespace ballrun
