#pragma once
// A zoom area drawn in the level editor as a rectangle: while the ball is inside, the level
// camera widens to m_ratio times its base size; leaving brings it back. Both changes take
// m_time seconds and go through GameController.

#include "engine/core/component.h"
#include "engine/core/vec2.h"
#include "game/level/level_area.h"

namespace ballrun {

class ObjectZoomCamera : public engine::Component, public LevelArea {
  public:
    float m_ratio = 1.5f;
    float m_time = 2.0f;  // seconds

    ObjectZoomCamera() : LevelArea({4.0f, 4.0f}) {}
    static void Reflect(engine::ComponentType<ObjectZoomCamera>& t);
    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
};

}  // namespace ballrun
