#include "engine/anim/anim_components.h"

#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/anim/tween_loop.h"
#include "engine/content/component_registry.h"

namespace engine {

void RegisterAnimComponents() {
    ComponentRegistry::Add<TweenLoop>("TweenLoop");
    ComponentRegistry::Add<SkeletonAnimation>("SkeletonAnimation")
        .Field("m_skeleton", &SkeletonAnimation::skeletonName)
        .Field("m_animationName", &SkeletonAnimation::animationName)
        .Field("m_loop", &SkeletonAnimation::loop)
        .Field("m_initialSkin", &SkeletonAnimation::initialSkinName)
        .Field("m_timeScale", &SkeletonAnimation::timeScale)
        .Field("m_scale", &SkeletonAnimation::scale)
        .Field("m_flipX", &SkeletonAnimation::flipX)
        .Field("m_color", &SkeletonAnimation::color)
        .Field("m_sortingLayer", &Renderer::sortingLayer)
        .Field("m_sortingOrder", &Renderer::sortingOrder)
        .Field("m_maskInteraction", &Renderer::maskInteraction);

    ComponentRegistry::Add<SkeletonGraphic>("SkeletonGraphic")
        .Field("m_skeleton", &SkeletonGraphic::skeletonName)
        .Field("m_animationName", &SkeletonGraphic::animationName)
        .Field("m_loop", &SkeletonGraphic::loop)
        .Field("m_initialSkin", &SkeletonGraphic::initialSkinName)
        .Field("m_timeScale", &SkeletonGraphic::timeScale)
        .Field("m_pixelsPerUnit", &SkeletonGraphic::pixelsPerUnit)
        .Field("m_origin", &SkeletonGraphic::origin)
        .Field("m_flipX", &SkeletonGraphic::flipX)
        .Field("m_unscaledTime", &SkeletonGraphic::unscaledTime)
        .Field("m_color", &SkeletonGraphic::color);
}

}  // namespace engine
