#pragma once
// A rail: a straight track between a start and an end point (local to the rail), drawn as a
// stretched line between two marker objects, with a cart (ObjectCarTruckle) on it. Drawn in the
// level editor as a polyline, its first and last points are the rail's ends and the cart stands
// at the start. The arranging operations have no caller in play.

#include "engine/content/level_shape.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/vec2.h"
#include "engine/render/shape_renderer.h"

namespace ballrun {

class ObjectCar : public engine::Component, public engine::LevelShapeReceiver {
  public:
    engine::Vec2 m_startPoint;
    engine::Vec2 m_endPoint{6.0f, 0.0f};
    engine::Handle<engine::GameObject> m_startPointObj;
    engine::Handle<engine::GameObject> m_endPointObj;
    engine::Handle<engine::ShapeRenderer> m_line;
    engine::Handle<engine::GameObject> m_truckle;

    static void Reflect(engine::ComponentType<ObjectCar>& t);
    void SetLevelShape(const engine::LevelShape& shape) override;
    void Awake() override;

    // The ends from the markers' local positions.
    void InitPoint();
    // New ends, given in the world.
    void UpdatePos(engine::Vec2 startPos, engine::Vec2 endPos);
    // Markers to the ends; the line from the start to the end.
    void UpdateLine();
    engine::Vec2 GetStartPoint() const;
    engine::Vec2 GetEndPoint() const;

  private:
    bool m_drawn = false;  // the level gave the rail's ends
};

}  // namespace ballrun
