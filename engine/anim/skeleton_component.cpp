#include "engine/anim/skeleton_component.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

template <class Base>
bool SkeletonComponent<Base>::Initialize(bool overwrite) {
    if (m_initialized && !overwrite) return m_instance.valid();
    // A view made in code gets its fields after AddComponent's Awake: wait for a name.
    if (skeletonName.empty()) {
        m_instance.SetData(nullptr);
        return false;
    }
    m_initialized = true;
    std::string error;
    if (!m_instance.Start(skeletonName, initialSkinName, animationName, loop, &error)) {
        const GameObject* owner = this->gameObject();
        Log::Error(m_kind, " on '", owner ? owner->name() : "", "': ", error);
    }
    return m_instance.valid();
}

template <class Base>
void SkeletonComponent<Base>::Advance(float dt) {
    if (!valid()) return;
    m_instance.Advance(std::max(0.0f, dt * timeScale));
}

template class SkeletonComponent<Renderer>;
template class SkeletonComponent<Component>;

}  // namespace engine
