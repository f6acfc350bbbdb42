#pragma once
// The local placements (position, rotation, scale) of an object and of each of its ancestors
// as they were when taken: an object's world pose is made of these alone, so while they are
// the same, bit for bit and with the same parents, its pose is too. The physics world keeps
// one per collider to skip working out poses (trigonometry down the parent chain) of the many
// colliders that never move. Chains of a few objects are kept in place, so checking one
// touches no memory of its own beyond the collider.

#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/vec2.h"

namespace engine {

class PlacementChain {
  public:
    void Take(const GameObject& object);
    void Clear() { m_count = 0; }
    // Whether `object` and its ancestors are placed as when taken (never after a Clear).
    bool Same(const GameObject& object) const;

  private:
    struct Link {
        const GameObject* object = nullptr;
        Vec2 position;
        float rotation = 0.0f;
        Vec2 scale;
    };
    static constexpr std::size_t kInPlace = 4;
    const Link& At(std::size_t i) const { return i < kInPlace ? m_near[i] : m_far[i - kInPlace]; }

    std::array<Link, kInPlace> m_near{};
    std::vector<Link> m_far;  // ancestors beyond the first few
    std::size_t m_count = 0;
};

}  // namespace engine
