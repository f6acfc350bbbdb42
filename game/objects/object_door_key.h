#pragma once
// A key lock: a gate of two halves that opens once, for good, with the door key of its string.
// While the ball stays in the lock's trigger zone holding that key, the lock calls for it once
// (the key flies from the HUD to the lock); when the key arrives and triggers the string, the
// halves slide apart (top up, bottom down, 0.5 s) and their colliders and the zone go off. A
// door with the same string toggles at the same moment.
//
// Content: the lock's own BoxCollider2D is its trigger zone; `m_top` and `m_bot` are the two
// halves with their solid colliders `m_topCollider` and `m_botCollider`.

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/physics/box_collider2d.h"
#include "game/objects/loop_sound.h"

namespace ballrun {

class ObjectDoorKey : public engine::Component {
  public:
    // Local y the two halves slide to.
    static constexpr float kOpenY = 2.3f;
    static constexpr float kOpenTime = 0.5f;

    std::string m_key;
    engine::Handle<engine::GameObject> m_top;
    engine::Handle<engine::GameObject> m_bot;
    engine::Handle<engine::BoxCollider2D> m_topCollider;
    engine::Handle<engine::BoxCollider2D> m_botCollider;

    engine::Handle<engine::BoxCollider2D> m_collider;  // its trigger zone, found at start
    bool m_stop = false;                               // opened (final)
    bool m_trigger = false;                            // the held key has been called

    static void Reflect(engine::ComponentType<ObjectDoorKey>& t);
    void Start() override;
    void OnDestroy() override;
    void OnTriggerStay2D(engine::Collider2D* other) override;

    void OnOpen(const std::string& key, bool state);

  private:
    engine::Subscription m_sub;
    LoopSound m_sound;
    bool m_started = false;
};

}  // namespace ballrun
