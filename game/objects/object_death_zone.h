#pragma once
// The bottom of a pit: a trigger, sized in the level editor, that takes all the ball's
// health when the ball falls into it.

#include "engine/core/component.h"
#include "engine/core/vec2.h"
#include "game/level/level_area.h"

namespace ballrun {

class ObjectDeathZone : public engine::Component, public LevelArea {
  public:
    int m_healthReduce = 1000;

    ObjectDeathZone() : LevelArea({4.0f, 1.0f}) {}
    static void Reflect(engine::ComponentType<ObjectDeathZone>& t);
    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace ballrun
