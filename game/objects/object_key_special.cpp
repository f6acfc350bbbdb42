#include "game/objects/object_key_special.h"

#include "engine/content/component_registry.h"
#include "game/level/game_controller.h"

namespace ballrun {

void ObjectKeySpecial::Reflect(engine::ComponentType<ObjectKeySpecial>& t) {
    t.Field("m_effect", &ObjectKeySpecial::m_effect);
}

void ObjectKeySpecial::Award() {
    GameController::UpdateKeyTreasure(1);
}

}  // namespace ballrun
