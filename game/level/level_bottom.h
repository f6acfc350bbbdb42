#pragma once
// The floor under a level that no designer draws: a ball that falls this far below everything
// in the level (the map's bottom, its lowest object, the camera border under it) dies as in a
// pit, so a gap without a DeathZone still ends in a revive or a failed level, never in a fall
// that goes on forever. The level loader puts it on the level's root.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace ballrun {

class LevelBottom : public engine::Component {
  public:
    // How far below the level's lowest point the ball dies (world units).
    static constexpr float kMargin = 10.0f;
    // The health a fall takes: all of it, as a pit does by default.
    static constexpr int kHealthReduce = 1000;

    // The level's lowest point, in the root's local units.
    float m_lowest = 0.0f;

    void FixedUpdate() override;

  private:
    engine::Handle<engine::GameObject> m_ball;
};

}  // namespace ballrun
