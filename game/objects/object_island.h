#pragma once
// A floating island: a platform that travels its path back and forth for ever, one pass in
// `m_moveTime`, and carries the ball while it stays in the island's trigger (the ride rule of
// PlatformRide). Drawn in the level editor as a polyline, it takes the line as its path
// (otherwise `m_path`, in its parent's space); with no path it floats where it is. Its look is
// one of four seasons, a skin of its skeleton view named in `m_sprites`.

#include <string>
#include <vector>

#include "engine/anim/tween_handle.h"
#include "engine/content/level_shape.h"
#include "engine/core/component.h"
#include "engine/core/vec2.h"

namespace ballrun {

class ObjectIsland : public engine::Component, public engine::LevelShapeReceiver {
  public:
    enum class Type { Spring = 0, Summer = 1, Autumn = 2, Winter = 3 };

    std::vector<engine::Vec3> m_path;
    float m_moveTime = 4.0f;  // seconds per pass
    Type m_spriteType = Type::Spring;
    std::vector<std::string> m_sprites;  // one skin per type, in the order of Type

    static void Reflect(engine::ComponentType<ObjectIsland>& t);
    void SetLevelShape(const engine::LevelShape& shape) override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerStay2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

    const std::vector<engine::Vec3>& GetPath() const { return m_path; }
    void UpdatePath(engine::Vec3 value, int index);
    // Dresses the island's view in the skin of its type; an unknown type changes nothing.
    void UpdateSprite();

  private:
    engine::TweenHandle m_tween;
};

}  // namespace ballrun
