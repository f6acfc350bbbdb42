#pragma once
// The routes of a placed level (islands, saws, flyers and bombers, whether drawn or given as
// `m_path`) against the world the physics works in. A way point beyond it would send its
// object to a position that is not a number in play, so the level is refused; one far
// outside the map only draws a warning, as an object placed there does. Main thread only.

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/vec2.h"

namespace ballrun {

class RouteCheck {
  public:
    // The first route point out of the world, as "SOURCE: TYPE 'NAME': ..."; empty when all
    // are in it. `mapSize` is the map's width and height in units (zero for an endless map:
    // no outside-the-map warnings).
    static std::string Problem(const engine::GameObject& level, const std::string& source,
                               engine::Vec2 mapSize);
};

}  // namespace ballrun
