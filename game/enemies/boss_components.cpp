#include "game/enemies/boss_components.h"

#include "engine/content/component_registry.h"
#include "game/enemies/boss_weak_spot_fields.h"
#include "game/enemies/object_boss1.h"
#include "game/enemies/object_boss1_child.h"

namespace ballrun {

void RegisterBossComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Add<ObjectBoss1>("ObjectBoss1");
    ComponentRegistry::Add<ObjectBoss1Child>("ObjectBoss1Child");
}

}  // namespace ballrun
