#pragma once
// An edge of the level for the camera: a trigger on its own layer that the camera's border
// rays stop at, so the view never shows what lies beyond. Nothing else reacts to it; the
// ball's ground and wall checks never see this layer.

#include "engine/core/component.h"
#include "engine/core/vec2.h"
#include "game/level/level_area.h"

namespace ballrun {

class CameraBorder : public engine::Component, public LevelArea {
  public:
    static constexpr int kLayer = 10;

    CameraBorder() : LevelArea({1.0f, 1.0f}) {}
    static void Reflect(engine::ComponentType<CameraBorder>& t);
    void Awake() override;
};

}  // namespace ballrun
