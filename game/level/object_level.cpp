#include "game/level/object_level.h"

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "game/core/main_model.h"
#include "game/level/level_manager.h"

namespace ballrun {

void ObjectLevel::Reflect(engine::ComponentType<ObjectLevel>& t) {
    t.Field("m_text", &ObjectLevel::m_text);
}

void ObjectLevel::Start() {
    if (!m_text) m_text = gameObject()->GetComponentInChildren<engine::TextMeshRenderer>();
    if (auto* label = m_text.get())
        label->text =
            "LEVEL " + (LevelManager::s_levelLabel.empty() ? std::to_string(MainModel::mapLevel)
                                                           : LevelManager::s_levelLabel);
}

}  // namespace ballrun
