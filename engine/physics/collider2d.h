#pragma once
// Base of the 2D colliders. A collider adds its shape to the nearest enabled Rigidbody2D on
// its object or above it (the shape is carried into the body's frame with the object's local
// offset, rotation and scale); a collider with no body above it gets a static body of its own
// that follows its object when code or tweens move it.
//
// Units: world units; sizes are in the object's local space and scale with its lossy scale
// (circles by the larger axis). A shape whose scaled size is (near) zero is left out until it
// grows again, so a collider on an object tweened up from scale 0 is harmless.
//
// Lifecycle: OnEnable registers with the scene's PhysicsWorld, OnDisable removes the shapes at
// once and sends exit messages to both sides of every pair that was touching (a disable from
// inside a physics message is delivered after the current message loop). Setters take effect
// at the next physics step or query. Re-parenting, a new or removed Rigidbody2D above, a scale
// or layer change are noticed at the next step; pairs that keep touching through such a
// rebuild get no exit/enter.
//
// Not from inside Box2D callbacks (the engine never calls game code from there).

#include <optional>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/component.h"
#include "engine/core/vec2.h"
#include "engine/physics/bounds2d.h"
#include "engine/physics/physics_material2d.h"
#include "engine/physics/placement_chain.h"
#include "engine/physics/world_pose.h"

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
class Effector2D;
class PlatformEffector2D;

class Collider2D : public Component {
  public:
    ~Collider2D() override;

    Vec2 offset() const { return m_offset; }
    void SetOffset(Vec2 offset);
    bool isTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger);
    // The effector on this object (area, point, platform) acts through this collider.
    bool usedByEffector() const { return m_usedByEffector; }
    void SetUsedByEffector(bool used);
    const std::optional<PhysicsMaterial2D>& sharedMaterial() const { return m_material; }
    void SetSharedMaterial(std::optional<PhysicsMaterial2D> material);
    // The material in use: ours, else the rigid body's, else the default.
    PhysicsMaterial2D effectiveMaterial() const;

    // World-space box around the shape as placed at the last step (or now, when not yet in
    // the simulation). Zero size at the object's position when there is no shape.
    Bounds2D bounds() const;
    // The body that carries our shape; null for a collider on its own static body.
    Rigidbody2D* attachedRigidbody() const;
    bool OverlapPoint(Vec2 worldPoint) const;
    bool IsTouching(const Collider2D& other) const;
    bool IsTouchingLayers(uint32_t layerMask = 0xFFFFFFFFu) const;
    // Number of Box2D fixtures in the simulation (0 when disabled or degenerate).
    int shapeCount() const;

    void OnEnable() override;
    void OnDisable() override;

    // Where the shape goes in the body's frame: a point in the collider object's local space
    // maps to position + Scale(p, scale).Rotated(rotation).
    struct ShapeFrame {
        WorldPose pose;
        Vec2 Point(Vec2 local) const { return pose.TransformPoint(local); }
        float RadiusScale() const;
    };
    // Receives the Box2D shapes a collider is made of (copied into fixtures at once), and
    // why a shape of the collider was left out: Box2D's rules refuse it (ShapeRules).
    // `reason` is a noun phrase ("an outline that crosses or touches itself").
    class ShapeSink {
      public:
        virtual ~ShapeSink() = default;
        virtual void Add(const b2Shape& shape) = 0;
        virtual void Refuse(const std::string& reason) = 0;
    };

  protected:
    // Emits this collider's shapes (offset included) in the body frame.
    virtual void BuildShapes(const ShapeFrame& frame, ShapeSink& sink) const = 0;
    // Subclasses call it when their geometry changes.
    void MarkShapeDirty();

  private:
    friend class PhysicsWorld;
    friend class Physics2D;

    Vec2 m_offset;
    bool m_isTrigger = false;
    bool m_usedByEffector = false;
    std::optional<PhysicsMaterial2D> m_material;

    // Owned by the PhysicsWorld.
    PhysicsWorld* m_world = nullptr;
    size_t m_worldIndex = 0;
    bool m_dirty = false;
    size_t m_dirtySlot = 0;      // place in the world's dirty list
    bool m_hardRebuild = false;  // trigger flag changed: real exits, not a silent rebuild
    bool m_attached = false;
    Rigidbody2D* m_body = nullptr;  // null: own static body
    b2Body* m_b2body = nullptr;
    bool m_ownsBody = false;
    std::vector<b2Fixture*> m_fixtures;
    WorldPose m_frame;       // body frame at build
    WorldPose m_syncedPose;  // own static body: object pose last applied
    int m_layer = 0;
    int m_boundsLayer = -1;       // the layer's collider list it is in (-1: none)
    PlacementChain m_placements;  // the object's chain as last checked
    uint64_t m_bodiesSeen = 0;    // the world's body set it was checked against
    size_t m_boundsIndex = 0;
    Effector2D* m_effector = nullptr;
    PlatformEffector2D* m_platform = nullptr;
};

}  // namespace engine
