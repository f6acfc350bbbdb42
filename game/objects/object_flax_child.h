#pragma once
// A spike strip's spikes: hurt the ball by the strip's damage on each entry.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace ballrun {

class ObjectFlax;

class ObjectFlaxChild : public engine::Component {
  public:
    engine::Handle<ObjectFlax> m_flax;  // found on the parent when created

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace ballrun
