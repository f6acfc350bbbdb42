#pragma once
// A 2D rigid body on a GameObject, simulated by the scene's PhysicsWorld.
//
// Units: world units, seconds, kilograms; rotation in degrees counter-clockwise, angular
// velocity in degrees per second. Gravity is (0, -9.81) units/s² times gravityScale.
//
// Body types: Dynamic (forces, gravity, contacts), Kinematic (moves only by its velocity or
// by code, pushes dynamic bodies, never pushed), Static (does not move by itself).
// Moving the GameObject from code or a tween: a dynamic or static body is placed there at the
// next step (velocity kept); a kinematic body instead gets the velocity that takes it there
// during the step, so what stands on it is carried by friction and contact, not left behind.
// Jumps of more than `kTeleportDistance` in one step are placed directly.
//
// simulated = false takes the body and its colliders out of the simulation (contacts end
// with exit messages, queries stop seeing it) but keeps position and velocity for when it
// comes back. Disabling the component or its object does the same and attached colliders
// fall back to static bodies of their own.
//
// Call from the main thread, outside Box2D callbacks. Values set before the body exists (in
// Awake, or while disabled) are kept and applied when it joins the world.

#include <optional>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/component.h"
#include "engine/core/vec2.h"
#include "engine/physics/physics_material2d.h"

namespace engine {

class PhysicsWorld;
class Collider2D;
class GameObject;
struct WorldPose;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
// Force: applied over the next step (N). Impulse: an instant change of momentum (N·s).
enum class ForceMode2D { Force, Impulse };
enum class RigidbodyInterpolation2D { None, Interpolate };

class Rigidbody2D : public Component {
  public:
    static constexpr float kTeleportDistance = 5.0f;

    struct Def {
        RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
        bool simulated = true;
        float mass = 1.0f;          // kg, spread over the solid colliders by area
        float gravityScale = 1.0f;  // 0 = no gravity
        float linearDrag = 0.0f;    // 1/s, velocity loss (Box2D linear damping)
        float angularDrag = 0.05f;  // 1/s
        bool freezeX = false;       // x position held
        bool freezeY = false;       // y position held
        bool freezeRotation = false;
        bool bullet = false;  // continuous collision against moving bodies too
        bool sleepingAllowed = true;
        RigidbodyInterpolation2D interpolation = RigidbodyInterpolation2D::None;
        std::optional<PhysicsMaterial2D> sharedMaterial;  // for colliders without their own
        Vec2 velocity;
        float angularVelocity = 0.0f;  // deg/s
    };

    Rigidbody2D() = default;
    explicit Rigidbody2D(const Def& def) : m_def(def) {}
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return m_def.bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool simulated() const { return m_def.simulated; }
    void SetSimulated(bool simulated);
    float mass() const { return m_def.mass; }
    void SetMass(float mass);
    float gravityScale() const { return m_def.gravityScale; }
    void SetGravityScale(float scale);
    float linearDrag() const { return m_def.linearDrag; }
    void SetLinearDrag(float drag);
    float angularDrag() const { return m_def.angularDrag; }
    void SetAngularDrag(float drag);
    bool freezeX() const { return m_def.freezeX; }
    bool freezeY() const { return m_def.freezeY; }
    bool freezeRotation() const { return m_def.freezeRotation; }
    void SetConstraints(bool freezeX, bool freezeY, bool freezeRotation);
    bool bullet() const { return m_def.bullet; }
    void SetBullet(bool bullet);
    RigidbodyInterpolation2D interpolation() const { return m_def.interpolation; }
    // Recorded for the renderer; the simulation does not depend on it.
    void SetInterpolation(RigidbodyInterpolation2D mode) { m_def.interpolation = mode; }
    const std::optional<PhysicsMaterial2D>& sharedMaterial() const { return m_def.sharedMaterial; }
    void SetSharedMaterial(std::optional<PhysicsMaterial2D> material);

    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    // The velocity the body moved with in the last physics step: for a kinematic body that
    // follows its object (a tweened platform) the one that took it there, which velocity()
    // leaves out. Zero before the first step.
    Vec2 lastStepVelocity() const { return {m_stepVelocity.x, m_stepVelocity.y}; }
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // Dynamic bodies only; wakes the body.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // Kinematic: arrives at the next step, carrying what touches it. Dynamic/static: placed now.
    void MovePosition(Vec2 position);
    void MoveRotation(float degrees);

    // The body's pose (the object's while outside the simulation). Setting places the body and
    // the object at once, with no carrying.
    Vec2 position() const;
    float rotation() const;
    void SetPosition(Vec2 position);
    void SetRotation(float degrees);
    Vec2 worldCenterOfMass() const;

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    // Poses before and after the last step, for drawing between steps.
    Vec2 previousPosition() const { return m_prevPos; }
    float previousRotation() const { return m_prevRot; }

    void OnEnable() override;
    void OnDisable() override;

    // Engine internals.
    b2Body* body() const { return m_body; }
    const std::vector<Collider2D*>& attachedColliders() const { return m_colliders; }

  private:
    friend class PhysicsWorld;
    void ApplyMass();
    void CaptureState();  // body → m_def before the body goes away
    // The object's pose now matches the body (as far as the physics is concerned).
    void MarkSynced(const WorldPose& pose);

    Def m_def;
    PhysicsWorld* m_world = nullptr;
    b2Body* m_body = nullptr;
    std::vector<Collider2D*> m_colliders;

    // Sync state, owned by the PhysicsWorld.
    Vec2 m_syncedPos;
    float m_syncedRot = 0.0f;
    b2Vec2 m_bodyPos{0, 0};  // body pose as last synced either way
    float m_bodyAngle = 0.0f;
    int m_depth = 0;
    bool m_velocityDerived = false;  // kinematic: velocity set for this step only
    bool m_transformDriven = false;  // kinematic: following its object's moves this step
    bool m_tracking = false;         // still behind the object's pose after this step
    bool m_teleported = false;       // placed by a jump this step
    const GameObject* m_syncedParent = nullptr;
    Vec2 m_syncedLocalPos;
    float m_syncedLocalRot = 0.0f;
    Vec2 m_lastTarget;  // object pose at the last sample, and when (game time)
    float m_lastTargetRot = 0.0f;
    double m_lastSampleTime = 0.0;
    b2Vec2 m_carryVelocity{0, 0};  // estimated speed of the object's moves, units/s
    float m_carryAngular = 0.0f;   // rad/s
    b2Vec2 m_userVelocity{0, 0};
    b2Vec2 m_stepVelocity{0, 0};
    float m_userAngularVelocity = 0.0f;  // rad/s
    std::optional<Vec2> m_moveTarget;
    std::optional<float> m_rotateTarget;
    float m_frozenX = 0.0f, m_frozenY = 0.0f;
    Vec2 m_prevPos;
    float m_prevRot = 0.0f;
};

}  // namespace engine
