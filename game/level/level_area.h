#pragma once
// An area drawn as a rectangle in the level editor (a pit bottom, a zoom area, a camera
// border): its size comes from the rectangle, and a trigger box of that size makes it one.

#include "engine/content/level_shape.h"
#include "engine/core/game_object.h"
#include "engine/core/vec2.h"

namespace ballrun {

class LevelArea : public engine::LevelShapeReceiver {
  public:
    engine::Vec2 m_size;  // world units

    // A rectangle of no area keeps the size the content gave.
    void SetLevelShape(const engine::LevelShape& shape) override;
    unsigned LevelShapeKinds() const override {
        return engine::LevelShape::Bit(engine::LevelShape::Kind::Rectangle);
    }

  protected:
    explicit LevelArea(engine::Vec2 size) : m_size(size) {}
    // Adds the trigger box of m_size to `object`; call from Awake.
    void AddTrigger(engine::GameObject& object) const;
};

}  // namespace ballrun
