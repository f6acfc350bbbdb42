#pragma once
// A skeleton in the world: plays animations of a skeleton loaded by name (SkeletonLibrary:
// "skeletons/NAME.json") and draws it procedurally as a world-space Renderer.
//
// Set-up: on Awake, or on the first call of state()/skeleton()/instance() if that comes
// earlier (another component's Awake), the skeleton `skeletonName` is loaded, dressed in
// `initialSkinName` (if set) and `animationName` starts on track 0 with `loop`. Problems are
// logged with the object's name; a view without a skeleton draws nothing and state() is null.
// While `skeletonName` is empty nothing is set up yet, so code may AddComponent and then set
// the fields: the set-up happens on the next use. Initialize(true) starts over after the
// fields were changed.
//
// Per frame: Update advances the state by Time::deltaTime() × timeScale (game time: a time
// scale of 0 freezes it; SkeletonInstance::Advance), and the pose follows when it is first
// used (skeleton(), Draw), so a skeleton off screen poses nothing; adjust the pose in
// LateUpdate; Draw paints it in the render phase, each slot's drawing kept while its look
// stays the same. WorldBounds is the skeleton's reach (skeleton_bounds.h). Notifications:
// instance().onStart / onEvent / onComplete / onEnd (multicast; do not assign the state's own
// listeners).
//
// Units: `scale` world units per skeleton unit; the object's transform then places, turns and
// scales the skeleton (a negative x scale mirrors it, as does flipX). Main thread only.

#include "engine/anim/skeleton_component.h"
#include "engine/render/paint_cache.h"
#include "engine/render/renderer.h"

namespace engine {

class SkeletonAnimation : public SkeletonComponent<Renderer> {
  public:
    float scale = 1.0f;

    SkeletonAnimation() : SkeletonComponent("SkeletonAnimation") {}

    void Update() override;
    void Draw(const RenderContext& context) override;
    // The skeleton's reach (skeleton_bounds.h) where the object puts it: no pose needed.
    bool WorldBounds(RectF* out) override;

  private:
    std::vector<PaintCache> m_paintCaches;          // one per slot
    std::shared_ptr<const SkeletonData> m_reachOf;  // the data m_reach is for
    RectF m_reach;
};

}  // namespace engine
