#pragma once
// How far a skeleton can reach: a box in skeleton units around everything any of its slots
// may show (every attachment of every skin) in the setup pose and at 30 samples a second of
// every animation, grown by a margin for poses between samples and tracks played together.
// Worked out once per SkeletonData and kept while the data lives. The render system leaves
// out a skeleton whose box is off screen without posing it. Main thread only.

#include <memory>

#include "engine/anim/skeleton_data.h"
#include "engine/render/rect_f.h"

namespace engine {

class SkeletonBounds {
  public:
    static RectF Of(const std::shared_ptr<const SkeletonData>& data);
};

}  // namespace engine
