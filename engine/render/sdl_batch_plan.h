#pragma once
// How a DrawList goes to SDL_RenderGeometryRaw: neighbouring commands that share a texture and
// a clip rectangle become one call over their indices, which lie next to each other in the
// list already, so nothing is copied or converted on the way (vertices carry their 8-bit
// colour, and SDL's viewport and scale take design pixels to the window's). Kept apart from
// SdlBackend so the cost of a frame's submission can be measured without a window.

#include <cstdint>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/rect_f.h"
#include "engine/render/texture_id.h"

namespace engine {

struct SdlBatch {
    TextureId texture = kNoTexture;
    bool clipped = false;
    RectF clip;  // design pixels, when clipped
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;  // a multiple of 3
};

class SdlBatchPlan {
  public:
    // The batches of `list`, in drawing order, into `out` (cleared first).
    static void Build(const DrawList& list, std::vector<SdlBatch>& out);
};

}  // namespace engine
