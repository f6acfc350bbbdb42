#pragma once
// The physics of one scene: a Box2D world and the bookkeeping that ties bodies and fixtures
// to GameObjects and turns Box2D's contact callbacks into component messages. Made on first
// use by Scene::Extension<PhysicsWorld>() (the components do that) and destroyed after the
// scene's objects.
//
// Per fixed step the PhysicsSystem calls Step(dt), then DispatchMessages():
//   Step: build shapes of new or changed colliders; move bodies whose objects were moved by
//   code (kinematic: by velocity); effector forces; position constraints; the Box2D step;
//   body poses back onto the objects (parents before children); settle pairs.
//   DispatchMessages: trigger/collision enter and exit in the order Box2D reported them,
//   then stay messages for every pair that was already touching, in pair creation order.
//   Exits caused by a handler (disabling a collider, deactivating or un-simulating a body)
//   are delivered after that loop. Messages go to every component of the collider's object
//   and, if the body is on another object, of the body's object; objects being destroyed are
//   skipped. A handler may destroy or deactivate anything.
// Outside the step, disabling a collider or un-simulating a body sends the exits at once.
//
// Box2D callbacks only record; nothing here calls game code from inside the Box2D step.
// Game code normally goes through Rigidbody2D, the colliders and Physics2D.

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "engine/core/vec2.h"
#include "engine/physics/box_grid.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/wake_batch.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Effector2D;
struct WorldPose;
enum class RigidbodyType2D;

class PhysicsWorld : public SceneExtension {
  public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Every world alive, in creation order (global settings are pushed to them).
    static const std::vector<PhysicsWorld*>& All();

    Scene& scene() const { return m_scene; }
    // For queries and tools; never create or destroy bodies in it directly.
    b2World& box2d() { return *m_world; }
    Vec2 gravity() const;
    void SetGravity(Vec2 gravity);

    void Step(float dt);
    void DispatchMessages();
    // Builds the shapes of colliders enabled or changed since the last step.
    void FlushAttachments();
    // What Box2D's rules (ShapeRules) refuse of `collider`'s shapes as its object is placed
    // now, outside the world's bounds included; empty when nothing. Builds nothing, so a
    // level builder can refuse its level before any of it reaches Box2D (a collider on its
    // own leaves a refused shape out and logs it).
    std::string ShapeProblem(const Collider2D& collider) const;

    // The box around the fixtures of every collider on the mask's layers, as the broad phase
    // holds them now; false when there is none. A query can hit nothing outside it, so rays
    // and casts are cut to it.
    bool LayerBounds(uint32_t layerMask, b2AABB* out);
    // Whether a ray (already cut to the layers' box by LayerBounds) meets a fixture on the
    // mask's layers that `accept` takes, as a walk of the broad phase would find: inside it at
    // the start when `findInside`, or hit by it. No answer while one of the layers changes
    // every step or carries many moving colliders; the caller walks the broad phase then.
    std::optional<bool> RayMeets(const b2RayCastInput& input, uint32_t layerMask, bool findInside,
                                 bool (*accept)(b2Fixture*, uint32_t));
    // Bodies placed by code outside the step call this (the boxes above are out of date).
    void GeometryChanged() { ++m_geometryVersion; }

    int64_t stepCount() const { return m_stepCount; }
    size_t rigidbodyCount() const { return m_bodies.size(); }
    size_t colliderCount() const { return m_colliders.size(); }
    size_t touchingPairCount() const { return m_pairIndex.size(); }
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;
    bool IsTouchingLayers(const Collider2D& c, uint32_t layerMask) const;

    // Component hooks (OnEnable/OnDisable and setters of the physics components).
    void AddRigidbody(Rigidbody2D& body);
    void RemoveRigidbody(Rigidbody2D& body);
    void SetBodyType(Rigidbody2D& body, RigidbodyType2D type);
    void SetSimulated(Rigidbody2D& body, bool simulated);
    void RefreshMaterials(Rigidbody2D& body);
    void AddCollider(Collider2D& collider);
    // `sendExits` false only from destructors: nobody may see a half-destroyed collider.
    void RemoveCollider(Collider2D& collider, bool sendExits = true);
    void MarkDirty(Collider2D& collider);
    void RefreshMaterial(Collider2D& collider);
    void AddEffector(Effector2D& effector);
    void RemoveEffector(Effector2D& effector);

    // Keeps message delivery for later while Box2D state is being changed; the exits that
    // the changes cause go out when the outermost scope ends.
    class Busy {
      public:
        explicit Busy(PhysicsWorld& w) : m_w(w) { ++m_w.m_busy; }
        ~Busy() { m_w.EndBusy(); }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

      private:
        PhysicsWorld& m_w;
    };

  private:
    class Callbacks;
    friend class Callbacks;

    struct Pair {
        Collider2D* a = nullptr;  // fixture A's collider of the first contact
        Collider2D* b = nullptr;
        std::vector<b2Contact*> contacts;  // touching ones
        uint64_t seq = 0;
        bool trigger = false;
        bool alive = true;
        bool entered = false;  // entered in the current step: no stay yet
        bool limbo = false;    // shapes rebuilt: exit only if not touching after the next step
    };
    struct PairKey {
        const Collider2D* lo;
        const Collider2D* hi;
        bool operator==(const PairKey&) const = default;
    };
    struct PairKeyHash {
        size_t operator()(const PairKey& k) const {
            auto h = std::hash<const void*>();
            return h(k.lo) * 31u ^ h(k.hi);
        }
    };
    struct ContactEvent {
        bool enter = true;
        bool trigger = false;
        Handle<Collider2D> a, b;
        int pointCount = 0;
        b2Vec2 points[b2_maxManifoldPoints];
        float separations[b2_maxManifoldPoints] = {};
        b2Vec2 normal{0, 0};            // from a to b
        b2Vec2 relativeVelocity{0, 0};  // b minus a
    };
    struct TouchingBody {
        Rigidbody2D* body;
        const Collider2D* effectorCollider;
        const Collider2D* other;
    };

    static int LayerOf(const Collider2D& c);
    static PairKey KeyOf(const Collider2D* a, const Collider2D* b) {
        return a < b ? PairKey{a, b} : PairKey{b, a};
    }

    // Contact bookkeeping, called from the Box2D listener.
    void OnBeginContact(b2Contact* contact);
    void OnEndContact(b2Contact* contact);
    void OnPreSolve(b2Contact* contact);
    void KillPair(Pair& pair, bool sendExit);
    void PushEvent(ContactEvent&& e);
    void WakeOverlapping(b2Body* body);
    void SettleLimbo();
    void SweepDeadPairs();

    // Attachment.
    Rigidbody2D* FindBodyFor(const GameObject& object) const;
    // This world's colliders on `o` and below it.
    void CollectColliders(const GameObject& o, std::vector<Collider2D*>& out) const;
    void Attach(Collider2D& c);
    void Detach(Collider2D& c, bool limbo);
    void CheckCollider(Collider2D& c);
    // The slow half of CheckCollider: body and pose; false when the collider must be rebuilt.
    bool CheckPlacement(Collider2D& c);
    void KickNewContacts();
    void DetachAllFrom(Rigidbody2D& body, bool limbo);
    void MigrateIfMoved();

    // Step phases.
    void SyncTransformsToBodies(float dt);
    void FollowObject(Rigidbody2D& rb, const WorldPose& pose, bool moved, float dt);
    bool CarriedByAncestor(const Rigidbody2D& rb) const;
    void ApplyEffectors(float dt);
    void WriteBack();
    void RefilterAll();

    void EndBusy();
    void DeliverSyncEvents();
    void Deliver(const ContactEvent& e);
    void Send(bool trigger, int kind, Collider2D& receiver, Collider2D& other,
              const Collision2D* collision);
    void FillCollision(Collision2D& out, Collider2D& receiver, Collider2D& other, const Pair* pair,
                       const ContactEvent* e) const;

    Scene& m_scene;
    std::unique_ptr<Callbacks> m_callbacks;
    std::unique_ptr<b2World> m_world;
    b2Body* m_kicker = nullptr;

    std::vector<Rigidbody2D*> m_bodies;  // write-back order: shallower objects first
    WakeBatch m_wakeBatch;
    std::vector<b2Body*> m_wakeScratch;
    bool m_batchWakes = false;
    bool m_bodyOrderDirty = false;
    std::unordered_map<const GameObject*, Rigidbody2D*> m_bodyByObject;
    std::vector<Collider2D*> m_colliders;
    std::vector<Collider2D*> m_dirty;
    std::vector<Effector2D*> m_effectors;
    std::vector<TouchingBody> m_touchScratch;
    std::vector<std::vector<Collider2D*>> m_effectorColliders;  // each effector's, in order

    std::list<Pair> m_pairs;                                      // creation order
    std::unordered_map<PairKey, Pair*, PairKeyHash> m_pairIndex;  // live pairs only
    std::vector<Pair*> m_limbo;
    size_t m_deadPairs = 0;
    std::unordered_set<b2Contact*> m_passing;  // one-way contacts passing through

    std::vector<ContactEvent> m_stepEvents;
    std::vector<ContactEvent> m_syncEvents;
    int m_busy = 0;
    bool m_stepping = false;
    bool m_dispatching = false;
    bool m_limboMode = false;
    bool m_recordToStep = false;
    bool m_unloading = false;
    uint64_t m_pairSeq = 0;
    int64_t m_stepCount = 0;
    uint64_t m_matrixVersion = 0;
    uint64_t m_geometryVersion = 1;
    uint64_t m_bodySetVersion = 1;        // bumped when a rigid body joins or leaves
    uint64_t m_sceneMovesSeen = 0;        // GameObject::sceneMoveVersion() last handed over
    uint64_t m_effectorLinksVersion = 1;  // colliders' order or effector links changed
    uint64_t m_effectorListsBuilt = 0;

    // Per layer, its attached colliders and the box around their fixtures, in two parts: the
    // colliders on their own static bodies (moved only by a code teleport, so the box stays
    // for as long as the level does) and those on rigid bodies (boxed again after any step).
    struct LayerBox {
        std::vector<Collider2D*> colliders;
        b2AABB fixed{}, moving{};
        bool hasFixed = false, hasMoving = false;
        uint64_t fixedVersion = 1, fixedBuilt = 0;
        uint64_t movingBuilt = 0;  // the m_geometryVersion the moving box is for
        // For rays that only ask whether they meet anything: the fixed part's fixtures in a
        // grid, built once the layer has gone ten steps unchanged, and the colliders on rigid
        // bodies, tried one by one.
        struct GridFixture {
            b2Fixture* fixture;
            int32 child;
            b2AABB box;
        };
        BoxGrid grid;
        std::vector<GridFixture> gridFixtures;
        std::vector<Collider2D*> movers;
        uint64_t gridBuilt = 0, gridSeen = 0;
        int64_t gridSeenStep = 0;
    };
    std::array<LayerBox, 32> m_layerBoxes;
    uint64_t m_layerListsVersion = 0;  // GameObject::layerVersion() the lists follow
    void AddToLayer(Collider2D& c, int layer);
    void RemoveFromLayer(Collider2D& c);
    void RefreshLayer(LayerBox& box);
    void BuildRayGrid(LayerBox& box);
    Subscription m_unloadSub;
};

}  // namespace engine
