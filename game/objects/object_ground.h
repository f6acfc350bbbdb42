#pragma once
// Walkable terrain drawn in the level editor as a rectangle or a polygon: builds its
// collider from that shape and paints itself as earth with a grass top.

#include <cstdint>
#include <vector>

#include "engine/content/level_shape.h"
#include "engine/core/vec2.h"
#include "engine/physics/physics_material2d.h"
#include "engine/render/color.h"
#include "engine/render/paint_cache.h"
#include "engine/render/renderer.h"

namespace ballrun {

class ObjectGround : public engine::Renderer, public engine::LevelShapeReceiver {
  public:
    engine::Vec2 m_size{4.0f, 1.0f};     // world units, when not drawn as a polygon
    std::vector<engine::Vec2> m_points;  // polygon, relative to the object
    engine::Color m_color = engine::Color::FromHexOr("#8B5A3C", {});
    engine::Color m_topColor = engine::Color::FromHexOr("#6CC24A", {});
    float m_topThickness = 0.25f;  // world units of grass on flat tops
    engine::PhysicsMaterial2D m_material{0.4f, 0.0f};

    static void Reflect(engine::ComponentType<ObjectGround>& t);
    void SetLevelShape(const engine::LevelShape& shape) override;
    void Awake() override;
    void Draw(const engine::RenderContext& context) override;
    bool WorldBounds(engine::RectF* out) override;

  private:
    void Paint(engine::DrawList& list, const engine::Transform2D& model);

    std::vector<std::uint32_t> m_triangles;  // of m_points, for drawing
    engine::PaintCache m_paint;
};

}  // namespace ballrun
