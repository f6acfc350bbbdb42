#pragma once
// Outlines of spiky things drawn as polygons, rebuilt whenever their size changes (a spike
// strip or a pillar stretched in the level editor keeps its teeth the same size). Points are in
// the drawing's own space, anticlockwise. Static only.

#include <vector>

#include "engine/core/vec2.h"

namespace ballrun {

class SpikeOutline {
  public:
    // A row of teeth standing on y = 0, `width` wide and centred on x = 0, each about
    // `tooth` wide and `height` high.
    static std::vector<engine::Vec2> Row(float width, float tooth, float height);
    // A `size` rectangle centred on the origin with teeth `height` long pointing out from its
    // two long sides (the left and right, or the top and bottom when it is wider than tall).
    static std::vector<engine::Vec2> Sides(engine::Vec2 size, float tooth, float height);
};

}  // namespace ballrun
