#pragma once
// A saw: its blade travels back and forth along a route for ever, at constant speed, and
// hurts the ball on touch. The route is in world units; drawn in the level editor as a
// polyline (or polygon) it is taken from that shape, otherwise from `m_path`.

#include <vector>

#include "engine/anim/tween_handle.h"
#include "engine/content/level_shape.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/vec2.h"

namespace ballrun {

class ObjectSaw : public engine::Component, public engine::LevelShapeReceiver {
  public:
    std::vector<engine::Vec3> m_path;  // world units; point 0 is the start
    float m_moveTime = 4.0f;           // seconds for one pass from first to last point
    int m_healthReduce = 20;
    // Degrees per second, counter-clockwise, handed to the blade when the saw starts: the
    // level editor can only reach the saw's own fields, not the blade's.
    float m_spinSpeed = -540.0f;
    engine::Handle<engine::GameObject> m_saw;  // the blade (carries ObjectSawChild)

    static void Reflect(engine::ComponentType<ObjectSaw>& t);
    void SetLevelShape(const engine::LevelShape& shape) override;
    void Start() override;
    void OnDestroy() override;

    int GetDamage() const { return m_healthReduce; }
    const std::vector<engine::Vec3>& GetPath() const { return m_path; }
    // Out-of-range indices are ignored; the running tween keeps its route until restarted.
    void UpdatePath(engine::Vec3 value, int index);

  private:
    engine::TweenHandle m_tween;
};

}  // namespace ballrun
