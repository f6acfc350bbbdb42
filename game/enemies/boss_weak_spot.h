#pragma once
// A boss's weak spot: a solid collider on its own object with m_boss pointing at the boss.
// When the ball's collision with it begins and the boss lives, the ball is thrown up, the
// boss is hurt and the weak spot hides itself, so each showing of it takes one hit. Each boss
// has its own weak-spot class deriving from this; one whose weak spot is a trigger overrides
// OnTriggerEnter2D to call Touch instead.
//
// m_bounceForce: the upward force (N, for one physics step) on the ball; the ball has a mass
// of 1, so every 50 N is 1 unit/s of upward speed.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Rigidbody2D;
}

namespace ballrun {

class ObjectBoss;

class BossWeakSpot : public engine::Component {
  public:
    engine::Handle<ObjectBoss> m_boss;
    float m_bounceForce = 3000.0f;

    template <class T>
    static void Reflect(engine::ComponentType<T>& t);

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  protected:
    void Touch(engine::GameObject* other, engine::Rigidbody2D* ballBody);
};

}  // namespace ballrun
