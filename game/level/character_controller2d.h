#pragma once
// The ball's motor: rolls it at a fixed speed in its current direction, finds ground with
// a box cast and walls with a side ray, jumps from the ground or a wall and reverses the
// run on a wall jump. Runs in physics steps; reports to the level camera through the hub.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_material2d.h"
#include "engine/physics/physics_material_field.h"
#include "engine/physics/rigidbody2d.h"

namespace ballrun {

class CharacterController2D : public engine::Component {
  public:
    engine::Event<> jumpEvent;
    engine::Event<bool> groundEvent;
    engine::Event<int, const std::string&, engine::GameObject*> moveEvent;
    engine::Event<> fallEvent;

    float m_maxVelocity = 20.0f;        // units/s
    float m_maxForceVelocityY = 20.0f;  // units/s
    uint32_t m_groundLayer = 0;         // layer mask
    engine::Handle<engine::Collider2D> m_collider;
    engine::Handle<engine::Rigidbody2D> m_rigidbody2D;
    // 0: put on at a jump; 1: when falling after a jump, or meeting a wall.
    std::vector<engine::PhysicsMaterial2D> m_physicMaterials;
    bool m_canJump = false;
    bool m_isGrounded = false;
    bool m_stop = true;
    int m_direction = 1;
    bool m_readyReverse = false;
    bool m_canChangeMaterial = false;
    bool m_isWall = false;
    bool m_stopMove = true;
    bool m_hasBoss = false;

    static void Reflect(engine::ComponentType<CharacterController2D>& t);

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    void OnJump() { Jump(); }
    void Jump();
    void Move(int move);
    void CheckGrounded();
    void Stop(bool isFinish);
    void StopMove();
    void Resume();
    void OnReady();
    void OnPlayReady();
    void OnActiveBoss(bool isDead);
    void AddSpringForce(engine::Vec2 force);
    void Lock();
    void UnLock();
    void LockMove() {}
    void UnlockMove() {}
    void FreezeX();
    void UnFreezeX();
    engine::Collider2D* GetColidder() const { return m_collider.get(); }

  private:
    void Run();
    void SetMaterial(size_t index);
    // A ball rising at vy at a face ahead (dir) gets its centre over the face's top.
    bool RisesOver(const engine::Bounds2D& b, engine::Vec2 dir, float vy) const;
    float CarrierSpeedX() const;
    engine::Subscriptions m_subs;
    engine::Subscription m_jumpSub;
};

}  // namespace ballrun
