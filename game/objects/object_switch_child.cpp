#include "game/objects/object_switch_child.h"

#include "engine/physics/collision2d.h"
#include "game/objects/platform_ride.h"

namespace ballrun {

void ObjectSwitchChild::OnCollisionStay2D(const engine::Collision2D& collision) {
    PlatformRide::Stay(*gameObject(), collision.gameObject);
}

void ObjectSwitchChild::OnCollisionExit2D(const engine::Collision2D& collision) {
    PlatformRide::Leave(*gameObject(), collision.gameObject);
}

}  // namespace ballrun
