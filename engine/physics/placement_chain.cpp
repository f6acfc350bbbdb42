#include "engine/physics/placement_chain.h"

#include "engine/physics/world_pose.h"

namespace engine {

void PlacementChain::Take(const GameObject& object) {
    m_links.clear();
    for (const GameObject* o = &object; o; o = o->parent())
        m_links.push_back({o, o->localPosition(), o->localRotation(), o->localScale()});
}

bool PlacementChain::Same(const GameObject& object) const {
    if (m_links.empty()) return false;
    const GameObject* o = &object;
    for (const Link& link : m_links) {
        if (o != link.object || !WorldPose::Same(o->localPosition(), link.position) ||
            !WorldPose::Same(o->localRotation(), link.rotation) ||
            !WorldPose::Same(o->localScale(), link.scale))
            return false;
        o = o->parent();
    }
    return o == nullptr;
}

}  // namespace engine
