#pragma once
// An elevator: a floor (`m_floor`, carrying ObjectElevatorFloor) that travels up and down its
// shaft when its key string is triggered with a new state (the same state twice is ignored).
// "On" sends it up, "off" down; with `m_topToBot` it starts at the top and "on" sends it down.
// A full trip of `m_height` − 1.1 takes `m_time`; a trip turned round part way takes only the
// share it has to go back. A cog spins and a motor hums while the floor moves.
//
// In the level editor the elevator is a rectangle: its height is the shaft's, and the object
// goes to the rectangle's bottom, where the floor's lowest stop is.

#include <string>

#include "engine/anim/tween_handle.h"
#include "engine/content/level_shape.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/vec2.h"
#include "engine/render/shape_renderer.h"
#include "game/objects/loop_sound.h"

namespace ballrun {

class ObjectElevator : public engine::Component, public engine::LevelShapeReceiver {
  public:
    static constexpr float MIN_Y = 0.5f;  // the floor's local y at the bottom stop

    std::string m_key;
    static constexpr float kDefaultTime = 4.0f;
    float m_time = kDefaultTime;  // seconds of a full trip
    float m_height = 4.0f;        // the shaft; the floor travels m_height − 1.1
    bool m_topToBot = false;
    engine::Handle<engine::GameObject> m_floor;
    engine::Handle<engine::GameObject> m_gear;
    // The shaft's drawing, stretched to `m_height` when the elevator wakes.
    engine::Handle<engine::ShapeRenderer> m_shaft;

    bool m_state = false;  // the last trigger state heard
    LoopSound m_sound;

    static void Reflect(engine::ComponentType<ObjectElevator>& t);
    void SetLevelShape(const engine::LevelShape& shape) override;
    unsigned LevelShapeKinds() const override {
        return engine::LevelShape::Bit(engine::LevelShape::Kind::Rectangle);
    }
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void OnTrigger(const std::string& key, bool state);

    float GetDistanceMove() const { return m_height - 1.1f; }
    float GetHeight() const { return m_height; }
    engine::Vec2 GetTopPos() const;
    engine::Vec2 GetBotPos() const;

  private:
    void Move(bool down);
    void KillTweens();

    engine::TweenHandle m_floorTween;
    engine::TweenHandle m_gearTween;
    engine::Subscription m_sub;
};

}  // namespace ballrun
