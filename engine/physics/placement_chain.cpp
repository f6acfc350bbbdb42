/*
 * Snapshots the local transforms of an object and all its ancestors, so a later comparison can
 * tell whether its placement may have changed.
 */
#include "engine/physics/placement_chain.h"

#include "engine/physics/world_pose.h"

namespace engine {

void PlacementChain::Take(const GameObject& object) {
    m_count = 0;
    m_far.clear();
    for (const GameObject* o = &object; o; o = o->parent()) {
        const Link link{o, o->localPosition(), o->localRotation(), o->localScale()};
        if (m_count < kInPlace)
            m_near[m_count] = link;
        else
            m_far.push_back(link);
        ++m_count;
    }
}

bool PlacementChain::Same(const GameObject& object) const {
    if (m_count == 0) return false;
    const GameObject* o = &object;
    for (std::size_t i = 0; i < m_count; ++i) {
        const Link& link = At(i);
        // If the chain got shorter, o is null here; it differs from the stored link, so the test
        // ends before any dereference.
        if (o != link.object || !WorldPose::Same(o->localPosition(), link.position) ||
            !WorldPose::Same(o->localRotation(), link.rotation) ||
            !WorldPose::Same(o->localScale(), link.scale))
            return false;
        o = o->parent();
    }
    // A leftover ancestor means the recorded root has since gained a parent.
    return o == nullptr;
}

}  // namespace engine
