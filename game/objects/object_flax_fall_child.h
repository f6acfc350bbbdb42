#pragma once
// A falling spike's tip: once the spike drops, the first collider its trigger meets makes it
// shatter: the ball takes the spike's damage, the shatter effect is left where the tip was, and
// the whole spike goes.

#include "engine/content/field_reader.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace ballrun {

class ObjectFlaxFall;

class ObjectFlaxFallChild : public engine::Component {
  public:
    engine::Handle<ObjectFlaxFall> m_flax;  // the owning spike; found among the parents when unset
    engine::PrefabRef m_effectDead;
    bool m_stop = false;

    static void Reflect(engine::ComponentType<ObjectFlaxFallChild>& t);
    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace ballrun
