#pragma once
// A mace: a weight on a chain that waits above its detection zone (the object's own box
// trigger), slams down along the head's "down" once the ball has been in the zone for
// `m_timeWaitStart`, rests down for `m_timeWaitEnd`, climbs back and slams again while the
// ball stays in the zone. The floor is found once, at the first update, with a ray against
// `m_layer`; a mace with no floor below never falls. The chain's sound plays while the head
// moves; the impact shakes the camera when the ball is in the zone.
//
// Cycle: idle at rest -> waiting to fall -> falling -> down -> climbing -> waiting again
// (ball still in the zone) or idle. Entering the zone while not idle only marks the ball in.

#include <cstdint>

#include "engine/anim/tween_handle.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/vec2.h"
#include "engine/render/shape_renderer.h"
#include "game/objects/loop_sound.h"

namespace ballrun {

class ObjectMace : public engine::Component {
  public:
    float m_timeWaitStart = 2.0f;  // seconds from the ball entering to the fall
    float m_timeMove = 2.0f;       // seconds of the fall, and of the climb
    float m_timeWaitEnd = 2.0f;    // seconds down before climbing
    int m_healthReduce = 20;
    engine::Handle<engine::GameObject> m_body;  // the head (carries ObjectMaceChild)
    // The chain: a shape that hangs down from its object and is stretched to the head.
    engine::Handle<engine::ShapeRenderer> m_line;
    uint32_t m_layer = 1u << 9;  // layers that stop the fall

    // Runtime.
    engine::Vec2 m_startPos;
    engine::Vec2 m_endPos;
    bool m_hasEnd = false;
    engine::TweenHandle m_tween;
    bool m_shake = false;
    LoopSound m_sound;
    float m_range = 0.0f;  // world units: the zone's width, also the sounds' hearing distance
    bool m_stop = false;

    static void Reflect(engine::ComponentType<ObjectMace>& t);
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

    int GetDamage() const { return m_healthReduce; }

  private:
    engine::Routine WaitStart();
    engine::Routine WaitEnd();
    void Move();
    void OnLanded();
    void OnBackAtRest();
    void SetLineHeight(float height);
    void PlayChainSound();
};

}  // namespace ballrun
