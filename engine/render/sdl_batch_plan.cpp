#include "engine/render/sdl_batch_plan.h"

namespace engine {

void SdlBatchPlan::Build(const DrawList& list, std::vector<SdlBatch>& out) {
    out.clear();
    const std::size_t indices = list.indices().size();
    for (const DrawCommand& c : list.commands()) {
        if (c.index_count == 0 || c.first_index + c.index_count > indices) continue;
        if (!out.empty()) {
            SdlBatch& last = out.back();
            const bool sameClip = last.clipped == c.clipped && (!c.clipped || last.clip == c.clip);
            if (last.texture == c.texture && sameClip &&
                last.first_index + last.index_count == c.first_index) {
                last.index_count += c.index_count;
                continue;
            }
        }
        out.push_back({c.texture, c.clipped, c.clip, c.first_index, c.index_count});
    }
}

}  // namespace engine
