#include "engine/anim/skeleton_animation.h"

#include "engine/anim/skeleton_bounds.h"
#include "engine/anim/skeleton_drawer.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/object_transform.h"

namespace engine {

void SkeletonAnimation::Update() {
    Advance(Time::deltaTime());
}

bool SkeletonAnimation::WorldBounds(RectF* out) {
    const auto& data = m_instance.data();
    if (!data || !gameObject()) return false;
    if (m_reachOf != data) {
        m_reachOf = data;
        m_reach = SkeletonBounds::Of(data);
    }
    *out = (ObjectToWorld(*gameObject()) * Transform2D::Scale(flipX ? -scale : scale, scale))
               .ApplyToBox(m_reach);
    return true;
}

void SkeletonAnimation::Draw(const RenderContext& context) {
    const SkeletonPose* pose = m_instance.pose();
    if (!context.list || !pose || !gameObject()) return;
    SkeletonDrawDef def;
    def.model = ObjectToWorld(*gameObject()) * Transform2D::Scale(flipX ? -scale : scale, scale);
    def.tint = color;
    def.text = context.text;
    def.caches = &m_paintCaches;
    SkeletonDrawer::Draw(*context.list, *pose, def);
}

}  // namespace engine
