#pragma once
// MonsterPart: a trigger on a direct child of a monster (its weak spot or its body) that tells
// the monster, found on the parent when the part wakes, which collider touched it.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace ballrun {

template <class Monster, void (Monster::*OnTouched)(engine::Collider2D*)>
class MonsterPart : public engine::Component {
  public:
    void Awake() override {
        if (auto* parent = gameObject()->parent()) m_monster = parent->GetComponent<Monster>();
    }
    void OnTriggerEnter2D(engine::Collider2D* other) override {
        if (auto* monster = m_monster.get()) (monster->*OnTouched)(other);
    }

  private:
    engine::Handle<Monster> m_monster;
};

}  // namespace ballrun
