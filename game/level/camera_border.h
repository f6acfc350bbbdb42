#pragma once
// An edge of the level for the camera: a trigger on its own layer that the camera's border
// rays stop at, so the view never shows what lies beyond. Nothing else reacts to it; the
// ball's ground and wall checks never see this layer.

#include "engine/content/level_shape.h"
#include "engine/core/component.h"
#include "engine/core/vec2.h"

namespace ballrun {

class CameraBorder : public engine::Component, public engine::LevelShapeReceiver {
  public:
    static constexpr int kLayer = 10;
    engine::Vec2 m_size{1.0f, 1.0f};  // world units

    static void Reflect(engine::ComponentType<CameraBorder>& t);
    void SetLevelShape(const engine::LevelShape& shape) override;
    void Awake() override;
};

}  // namespace ballrun
