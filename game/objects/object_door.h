#pragma once
// A sliding door bound to a key string: every trigger with its key toggles it (the trigger's
// state is not looked at), so a door worked by several switches ends open or closed by the
// number of triggers it heard. Opening raises the panel `m_distance` in `m_time` seconds and
// frees the way only once the panel is all the way up; closing blocks the way at once and
// lowers the panel. A trigger during a movement turns the panel round where it is. The panel is
// drawn only inside the door's SpriteMask, so it vanishes into the slot above the opening.
//
// Content: `m_door` the moving panel, `m_collider` the solid box that blocks the opening (it
// does not move), `m_sprite` the panel's renderer, which gets `m_maskInteraction`.

#include <string>

#include "engine/anim/tween_handle.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/vec2.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/renderer.h"
#include "game/objects/loop_sound.h"

namespace ballrun {

class ObjectDoor : public engine::Component {
  public:
    std::string m_key;
    float m_time = 1.0f;      // seconds of one opening or closing
    float m_distance = 4.0f;  // how far the panel rises (local y)
    engine::SpriteMaskInteraction m_maskInteraction =
        engine::SpriteMaskInteraction::VisibleInsideMask;
    engine::Handle<engine::GameObject> m_door;
    engine::Handle<engine::BoxCollider2D> m_collider;
    engine::Handle<engine::Renderer> m_sprite;

    engine::Vec2 m_starPos;  // the panel's closed local position
    bool m_state = false;    // open
    LoopSound m_sound;

    static void Reflect(engine::ComponentType<ObjectDoor>& t);
    void Awake() override;
    void OnDestroy() override;

    void OnTrigger(const std::string& key, bool state);

  private:
    void Open();
    void Close();
    void PlaySound();

    engine::TweenHandle m_tween;
    engine::Subscription m_sub;
};

}  // namespace ballrun
