#pragma once
// A lever: a plank on a hinge (`m_switchJoin`, turned by physics) that switches on when tilted
// 40° or more anticlockwise from level and off when tilted 40° or more clockwise; in between
// nothing changes. Only the master lever (the one the ball entered last, whatever its sync
// group) sends: on each switch it plays its sound and triggers each of `m_keys` in order with
// the new state. Every frame the master hands its plank's pose and state to the levers of its
// sync group (`m_syncKey`), which copy them and never send. `m_switchIcon` shows the tilt.
//
// Content: the lever's own trigger collider (the ball entering it makes the lever master), the
// plank with its ObjectSwitchChild (carries the ball) and the indicator.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/vec2.h"

namespace ballrun {

class ObjectSwitch : public engine::Component {
  public:
    // The master plank's local position and rotation, its sync key and its state.
    static inline engine::Event<engine::Vec2, float, const std::string&, bool> s_syncTransformEvent;
    // The lever that has become master.
    static inline engine::Event<const engine::GameObject*> s_masterEvent;

    // The tilt reading, degrees: 90 is level; on at 130, off at 50.
    static constexpr float kOnAngle = 130.0f;
    static constexpr float kOffAngle = 50.0f;

    std::vector<std::string> m_keys;
    std::string m_syncKey = "SYNC-KEY-1";
    engine::Handle<engine::GameObject> m_switchJoin;
    engine::Handle<engine::GameObject> m_switchIcon;

    bool m_on = false;
    bool m_master = false;

    static void Reflect(engine::ComponentType<ObjectSwitch>& t);
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    void OnSyncTransform(engine::Vec2 position, float rotation, const std::string& key, bool state);
    void OnMaster(const engine::GameObject* lever);
    // The plank's local rotation turned into the reading: +90, wrapped, clamped to [40, 130].
    static float TiltReading(float localRotation);

  private:
    void Switch(bool on);
    engine::Subscriptions m_subs;
};

}  // namespace ballrun
