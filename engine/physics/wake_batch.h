#pragma once
// Waking what sleeps under colliders that moved, for many moves at once. Box2D does not wake
// a sleeping body when a static body is placed onto it, so each move would query the whole
// broad phase for sleepers; in a level of thousands of moving colliders that query was a
// quarter of a step. Here the boxes of a step's moves are gathered and then matched against
// the few sleeping bodies only, with the same test as the query (a proxy's fat box touching
// the moved fixture's box), so exactly the same bodies wake.

#include <vector>

#include <box2d/b2_collision.h>

#include "engine/physics/box_grid.h"

class b2Body;
class b2BroadPhase;

namespace engine {

class WakeBatch {
  public:
    // The boxes of a body's fixtures where it stands now.
    void Add(const b2Body& moved);
    bool empty() const { return m_moves.empty(); }
    // Wakes each sleeping dynamic body among `bodies` that a gathered box touches, and
    // forgets the boxes.
    void Flush(const b2BroadPhase& broadPhase, const std::vector<b2Body*>& bodies);

  private:
    struct Sleeper {
        b2AABB box;
        b2Body* body;
    };
    std::vector<b2AABB> m_moves;
    std::vector<Sleeper> m_sleepers;
    BoxGrid m_grid;
};

}  // namespace engine
