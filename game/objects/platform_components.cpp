#include "game/objects/platform_components.h"

#include "engine/content/component_registry.h"
#include "game/objects/objec_pillar.h"
#include "game/objects/object_car.h"
#include "game/objects/object_car_truckle.h"
#include "game/objects/object_cloud.h"
#include "game/objects/object_elevator.h"
#include "game/objects/object_elevator_floor.h"
#include "game/objects/object_flax.h"
#include "game/objects/object_flax_child.h"
#include "game/objects/object_flax_fall.h"
#include "game/objects/object_flax_fall_child.h"
#include "game/objects/object_island.h"

namespace ballrun {

void RegisterPlatformComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Add<ObjectElevator>("ObjectElevator");
    ComponentRegistry::Add<ObjectElevatorFloor>("ObjectElevatorFloor");
    ComponentRegistry::Add<ObjectCloud>("ObjectCloud");
    ComponentRegistry::Add<ObjectIsland>("ObjectIsland");
    ComponentRegistry::Add<ObjectFlax>("ObjectFlax");
    ComponentRegistry::Add<ObjectFlaxChild>("ObjectFlaxChild");
    ComponentRegistry::Add<ObjectFlaxFall>("ObjectFlaxFall");
    ComponentRegistry::Add<ObjectFlaxFallChild>("ObjectFlaxFallChild");
    ComponentRegistry::Add<ObjecPillar>("ObjecPillar");
    ComponentRegistry::Add<ObjectCar>("ObjectCar");
    ComponentRegistry::Add<ObjectCarTruckle>("ObjectCarTruckle");
}

}  // namespace ballrun
