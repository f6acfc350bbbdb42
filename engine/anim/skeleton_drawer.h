#pragma once
// Paints a posed skeleton procedurally: each slot, in draw order (slot index, back to
// front), shows its attachment as a flat shape in its bone's world transform, tinted by the
// slot colour and the caller's tint. What each attachment kind draws, its params and colours,
// and the pose channels it reads (squashX/squashY for the whole skeleton, eyeOpen and look for
// eyes, mouth for mouths) are listed in docs/scene-components.md. Unknown kinds draw nothing
// and are logged once per kind.
//
// Units: the pose is in skeleton units, y up; `model` takes skeleton space to the DrawList's
// local space (world units for a world view, pixels for the interface). Call after
// SkeletonPose::UpdateWorldTransforms. Main thread only.

#include <vector>
#include "engine/anim/skeleton_pose.h"
#include "engine/render/color.h"

#include "engine/render/draw_list.h"
#include "engine/render/paint_cache.h"
#include "engine/render/rect_f.h"
#include "engine/render/transform2d.h"

namespace engine {

class TextRenderer;

struct SkeletonDrawDef {
    Transform2D model;
    Color tint;
    TextRenderer* text = nullptr;  // for "text" attachments; they are skipped without it
    // One kept drawing per slot (resized to fit), so an attachment whose look did not change
    // is not painted again; null paints every slot every time.
    std::vector<PaintCache>* caches = nullptr;
};

class SkeletonDrawer {
  public:
    static void Draw(DrawList& list, const SkeletonPose& pose, const SkeletonDrawDef& def);
    // A box in the bone's space holding whatever Draw paints of `attachment` (its offset and
    // rotation applied), for any value of the channels it reads; never smaller.
    static RectF AttachmentBounds(const AttachmentData& attachment);
};

}  // namespace engine
