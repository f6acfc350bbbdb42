#pragma once
// The local placements (position, rotation, scale) of an object and of each of its ancestors
// as they were when taken: an object's world pose is made of these alone, so while they are
// the same, bit for bit and with the same parents, its pose is too. The physics world keeps
// one per collider to skip working out poses (trigonometry down the parent chain) of the many
// colliders that never move.

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/vec2.h"

namespace engine {

class PlacementChain {
  public:
    void Take(const GameObject& object);
    void Clear() { m_links.clear(); }
    // Whether `object` and its ancestors are placed as when taken (never after a Clear).
    bool Same(const GameObject& object) const;

  private:
    struct Link {
        const GameObject* object;
        Vec2 position;
        float rotation;
        Vec2 scale;
    };
    std::vector<Link> m_links;
};

}  // namespace engine
