#include "game/objects/mechanism_components.h"

#include "engine/content/component_registry.h"
#include "game/objects/object_door.h"
#include "game/objects/object_door_key.h"
#include "game/objects/object_switch.h"
#include "game/objects/object_switch_child.h"
#include "game/objects/object_switch_press.h"
#include "game/objects/seesaw_hinge.h"

namespace ballrun {

void RegisterMechanismComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Add<ObjectDoor>("ObjectDoor");
    ComponentRegistry::Add<ObjectDoorKey>("ObjectDoorKey");
    ComponentRegistry::Add<ObjectSwitch>("ObjectSwitch");
    ComponentRegistry::Add<ObjectSwitchChild>("ObjectSwitchChild");
    ComponentRegistry::Add<ObjectSwitchPress>("ObjectSwitchPress");
    ComponentRegistry::Add<SeesawHinge>("SeesawHinge");
}

}  // namespace ballrun
