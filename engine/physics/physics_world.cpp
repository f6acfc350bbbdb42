#include "engine/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/effector2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/platform_effector2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/shape_rules.h"
#include "engine/physics/world_pose.h"

namespace engine {
namespace {

constexpr float kDegToRad = b2_pi / 180.0f;
constexpr float kRadToDeg = 180.0f / b2_pi;

std::vector<PhysicsWorld*>& Registry() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

bool Finite(Vec2 v, float r) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(r);
}

enum Kind { kEnter = 0, kStay = 1, kExit = 2 };

// Wakes the dynamic bodies whose fixtures' boxes overlap the given box.
class WakeQuery : public b2QueryCallback {
  public:
    explicit WakeQuery(const b2Body* self) : m_self(self) {}
    bool ReportFixture(b2Fixture* f) override {
        b2Body* b = f->GetBody();
        if (b != m_self && b->GetType() == b2_dynamicBody && !b->IsAwake()) b->SetAwake(true);
        return true;
    }

  private:
    const b2Body* m_self;
};

}  // namespace

// Box2D's listener and filter; they only forward to the world's recording functions.
class PhysicsWorld::Callbacks : public b2ContactListener, public b2ContactFilter {
  public:
    explicit Callbacks(PhysicsWorld& w) : m_w(w) {}
    void BeginContact(b2Contact* c) override { m_w.OnBeginContact(c); }
    void EndContact(b2Contact* c) override { m_w.OnEndContact(c); }
    void PreSolve(b2Contact* c, const b2Manifold*) override { m_w.OnPreSolve(c); }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Collider2D* ca = ColliderOf(a);
        const Collider2D* cb = ColliderOf(b);
        if (!ca || !cb) return false;
        return Physics2D::GetLayerCollision(m_w.LayerOf(*ca), m_w.LayerOf(*cb));
    }

  private:
    PhysicsWorld& m_w;
};

const std::vector<PhysicsWorld*>& PhysicsWorld::All() {
    return Registry();
}

PhysicsWorld::PhysicsWorld(Scene& scene) : m_scene(scene) {
    Vec2 g = Physics2D::gravity();
    m_callbacks = std::make_unique<Callbacks>(*this);
    m_world = std::make_unique<b2World>(b2Vec2(g.x, g.y));
    m_world->SetContactListener(m_callbacks.get());
    m_world->SetContactFilter(m_callbacks.get());
    b2BodyDef kicker;
    kicker.type = b2_staticBody;
    m_kicker = m_world->CreateBody(&kicker);
    m_matrixVersion = Physics2D::collisionMatrixVersion();
    // Objects torn down with their scene must not hear about each other on the way out.
    m_unloadSub = SceneManager::sceneUnloading.Subscribe([this](const std::string&) {
        if (SceneManager::activeScene() == &m_scene) m_unloading = true;
    });
    Registry().push_back(this);
}

PhysicsWorld::~PhysicsWorld() {
    m_unloading = true;
    std::erase(Registry(), this);
    // Whatever is still registered lives on in another scene (DontDestroyOnLoad, re-parented
    // across scenes): unhook it here and let it join its new scene's world.
    std::vector<Rigidbody2D*> bodies = m_bodies;
    std::vector<Collider2D*> colliders = m_colliders;
    std::vector<Effector2D*> effectors = m_effectors;
    for (Collider2D* c : colliders) {
        c->m_world = nullptr;
        c->m_fixtures.clear();
        c->m_b2body = nullptr;
        c->m_body = nullptr;
        c->m_ownsBody = false;
        c->m_attached = false;
        c->m_dirty = false;
        c->m_effector = nullptr;
        c->m_platform = nullptr;
        c->m_boundsLayer = -1;
    }
    for (Rigidbody2D* b : bodies) {
        b->CaptureState();
        b->m_body = nullptr;
        b->m_world = nullptr;
        b->m_colliders.clear();
    }
    for (Effector2D* e : effectors)
        e->m_world = nullptr;
    m_bodies.clear();
    m_colliders.clear();
    m_effectors.clear();
    m_pairIndex.clear();
    m_pairs.clear();
    m_limbo.clear();
    m_passing.clear();
    m_world.reset();

    auto rejoin = [this](Component* c) -> PhysicsWorld* {
        GameObject* o = c->gameObject();
        if (!o || !o->scene() || o->scene() == &m_scene || !c->isActiveAndEnabled()) return nullptr;
        return &o->scene()->Extension<PhysicsWorld>();
    };
    for (Rigidbody2D* b : bodies)
        if (PhysicsWorld* w = rejoin(b)) w->AddRigidbody(*b);
    for (Collider2D* c : colliders)
        if (PhysicsWorld* w = rejoin(c)) w->AddCollider(*c);
    for (Effector2D* e : effectors)
        if (PhysicsWorld* w = rejoin(e)) w->AddEffector(*e);
}

int PhysicsWorld::LayerOf(const Collider2D& c) {
    return c.m_layer;
}

Vec2 PhysicsWorld::gravity() const {
    b2Vec2 g = m_world->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
    m_world->SetGravity(b2Vec2(gravity.x, gravity.y));
    for (b2Body* b = m_world->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

// ---------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::AddRigidbody(Rigidbody2D& rb) {
    if (rb.m_world || !rb.gameObject()) return;
    Busy busy(*this);
    GameObject& go = *rb.gameObject();
    rb.m_world = this;
    m_bodies.push_back(&rb);
    m_bodyOrderDirty = true;
    ++m_bodySetVersion;
    if (!m_bodyByObject.emplace(&go, &rb).second)
        Log::Warn("'", go.name(), "' has two Rigidbody2D; colliders attach to the first");

    const Rigidbody2D::Def& d = rb.m_def;
    WorldPose pose = WorldPose::Of(go);
    if (!Finite(pose.position, pose.rotation)) {
        Log::Error("Rigidbody2D on '", go.name(), "': position is not a number; placed at 0,0");
        pose.position = {};
        pose.rotation = 0.0f;
    }
    b2BodyDef bd;
    bd.type = ToB2(d.bodyType);
    bd.position.Set(pose.position.x, pose.position.y);
    bd.angle = pose.rotation * kDegToRad;
    bd.linearVelocity.Set(d.velocity.x, d.velocity.y);
    bd.angularVelocity = d.angularVelocity * kDegToRad;
    bd.linearDamping = std::max(0.0f, d.linearDrag);
    bd.angularDamping = std::max(0.0f, d.angularDrag);
    bd.gravityScale = d.gravityScale;
    bd.fixedRotation = d.freezeRotation;
    bd.bullet = d.bullet;
    bd.allowSleep = d.sleepingAllowed;
    bd.enabled = d.simulated;
    bd.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.m_body = m_world->CreateBody(&bd);
    rb.MarkSynced(pose);
    rb.m_tracking = false;
    rb.m_transformDriven = false;
    rb.m_carryVelocity.SetZero();
    rb.m_carryAngular = 0.0f;
    rb.m_bodyPos = rb.m_body->GetPosition();
    rb.m_bodyAngle = rb.m_body->GetAngle();
    rb.m_prevPos = pose.position;
    rb.m_prevRot = pose.rotation;
    rb.m_userVelocity = bd.linearVelocity;
    rb.m_userAngularVelocity = bd.angularVelocity;
    rb.m_velocityDerived = false;
    rb.ApplyMass();

    // Colliders at or below the object now belong to this body, rebuilt in the colliders'
    // order. Found from the object down: asking every collider of a big level about every new
    // body made loading it quadratic.
    std::vector<Collider2D*> below;
    CollectColliders(go, below);
    std::sort(below.begin(), below.end(), [](const Collider2D* a, const Collider2D* b) {
        return a->m_worldIndex < b->m_worldIndex;
    });
    for (Collider2D* c : below)
        MarkDirty(*c);
}

void PhysicsWorld::CollectColliders(const GameObject& o, std::vector<Collider2D*>& out) const {
    for (const auto& comp : o.components())
        if (auto* c = dynamic_cast<Collider2D*>(comp.get()); c && c->m_world == this)
            out.push_back(c);
    for (const GameObject* child : o.children())
        CollectColliders(*child, out);
}

void PhysicsWorld::RemoveRigidbody(Rigidbody2D& rb) {
    if (rb.m_world != this) return;
    Busy busy(*this);
    ++m_bodySetVersion;
    rb.CaptureState();
    DetachAllFrom(rb, true);
    auto it = m_bodyByObject.find(rb.gameObject());
    if (it != m_bodyByObject.end() && it->second == &rb) {
        m_bodyByObject.erase(it);
        for (Rigidbody2D* other : m_bodies)
            if (other != &rb && other->gameObject() == rb.gameObject()) {
                m_bodyByObject.emplace(other->gameObject(), other);
                break;
            }
    }
    if (rb.m_body) m_world->DestroyBody(rb.m_body);
    rb.m_body = nullptr;
    rb.m_world = nullptr;
    std::erase(m_bodies, &rb);
}

void PhysicsWorld::DetachAllFrom(Rigidbody2D& rb, bool limbo) {
    std::vector<Collider2D*> attached = rb.m_colliders;
    for (Collider2D* c : attached) {
        Detach(*c, limbo);
        MarkDirty(*c);
    }
    rb.m_colliders.clear();
}

void PhysicsWorld::SetBodyType(Rigidbody2D& rb, RigidbodyType2D type) {
    if (!rb.m_body) return;
    Busy busy(*this);
    // Box2D drops every contact of the body; pairs that still touch afterwards carry on.
    m_limboMode = true;
    rb.m_body->SetType(ToB2(type));
    m_limboMode = false;
    ++m_geometryVersion;
    rb.m_velocityDerived = false;
    rb.m_userVelocity = rb.m_body->GetLinearVelocity();
    rb.m_userAngularVelocity = rb.m_body->GetAngularVelocity();
    rb.ApplyMass();
    KickNewContacts();
    WakeOverlapping(rb.m_body);
}

void PhysicsWorld::SetSimulated(Rigidbody2D& rb, bool simulated) {
    if (!rb.m_body || rb.m_body->IsEnabled() == simulated) return;
    Busy busy(*this);
    rb.m_body->SetEnabled(simulated);
    ++m_geometryVersion;
    if (simulated) rb.m_body->SetAwake(true);
}

void PhysicsWorld::AddCollider(Collider2D& c) {
    if (c.m_world || !c.gameObject()) return;
    c.m_world = this;
    c.m_worldIndex = m_colliders.size();
    m_colliders.push_back(&c);
    ++m_effectorLinksVersion;
    MarkDirty(c);
}

void PhysicsWorld::RemoveCollider(Collider2D& c, bool sendExits) {
    if (c.m_world != this) return;
    {
        Busy busy(*this);
        bool wasUnloading = m_unloading;
        if (!sendExits) m_unloading = true;
        Detach(c, false);
        m_unloading = wasUnloading;
        if (c.m_dirty) {
            // Its place is emptied, not erased: a level of thousands of colliders leaves before
            // its first step in linear time, and the others keep their order.
            if (c.m_dirtySlot < m_dirty.size() && m_dirty[c.m_dirtySlot] == &c)
                m_dirty[c.m_dirtySlot] = nullptr;
            c.m_dirty = false;
        }
        size_t i = c.m_worldIndex;
        if (i < m_colliders.size() && m_colliders[i] == &c) {
            m_colliders[i] = m_colliders.back();
            m_colliders[i]->m_worldIndex = i;
            m_colliders.pop_back();
        }
        ++m_effectorLinksVersion;
        c.m_world = nullptr;
    }
}

void PhysicsWorld::MarkDirty(Collider2D& c) {
    if (c.m_world != this || c.m_dirty) return;
    c.m_dirty = true;
    c.m_dirtySlot = m_dirty.size();
    m_dirty.push_back(&c);
}

void PhysicsWorld::AddEffector(Effector2D& e) {
    if (e.m_world) return;
    e.m_world = this;
    m_effectors.push_back(&e);
    ++m_effectorLinksVersion;
    for (Collider2D* c : e.gameObject()->GetComponents<Collider2D>())
        MarkDirty(*c);
}

void PhysicsWorld::RemoveEffector(Effector2D& e) {
    if (e.m_world != this) return;
    e.m_world = nullptr;
    std::erase(m_effectors, &e);
    ++m_effectorLinksVersion;
    for (Collider2D* c : m_colliders)
        if (c->m_effector == &e) {
            c->m_effector = nullptr;
            c->m_platform = nullptr;
            MarkDirty(*c);
        }
}

void PhysicsWorld::RefreshMaterials(Rigidbody2D& rb) {
    for (Collider2D* c : rb.m_colliders)
        RefreshMaterial(*c);
}

void PhysicsWorld::RefreshMaterial(Collider2D& c) {
    if (!c.m_attached) return;
    PhysicsMaterial2D m = c.effectiveMaterial();
    for (b2Fixture* f : c.m_fixtures) {
        f->SetFriction(m.friction);
        f->SetRestitution(m.bounciness);
    }
    // Contacts mix the two materials when they are made; re-mix the live ones.
    for (b2ContactEdge* ce = c.m_b2body->GetContactList(); ce; ce = ce->next) {
        b2Contact* k = ce->contact;
        if (ColliderOf(k->GetFixtureA()) == &c || ColliderOf(k->GetFixtureB()) == &c) {
            k->ResetFriction();
            k->ResetRestitution();
        }
    }
}

// ---------------------------------------------------------------------------------------
// Attachment

Rigidbody2D* PhysicsWorld::FindBodyFor(const GameObject& object) const {
    if (m_bodyByObject.empty()) return nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        auto it = m_bodyByObject.find(o);
        if (it != m_bodyByObject.end()) return it->second->m_body ? it->second : nullptr;
    }
    return nullptr;
}

void PhysicsWorld::KickNewContacts() {
    // Box2D looks for new contacts at the start of a step only after a fixture was created;
    // a throw-away fixture makes it look, so that re-made contacts resume in the next step.
    b2CircleShape s;
    s.m_radius = 0.01f;
    b2FixtureDef fd;
    fd.shape = &s;
    fd.isSensor = true;
    fd.density = 0.0f;
    m_kicker->DestroyFixture(m_kicker->CreateFixture(&fd));
}

void PhysicsWorld::WakeOverlapping(b2Body* body) {
    WakeQuery q(body);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, body->GetTransform(), i);
            m_world->QueryAABB(&q, box);
        }
    }
}

void PhysicsWorld::Attach(Collider2D& c) {
    if (c.m_attached) Detach(c, !c.m_hardRebuild);
    c.m_hardRebuild = false;
    GameObject& go = *c.gameObject();
    c.m_layer = go.layer();

    Rigidbody2D* rb = FindBodyFor(go);
    WorldPose frame;
    b2Body* body = nullptr;
    if (rb) {
        frame = WorldPose::Relative(go, *rb->gameObject());
        body = rb->m_body;
        c.m_ownsBody = false;
    } else {
        WorldPose pose = WorldPose::Of(go);
        b2BodyDef bd;
        bd.type = b2_staticBody;
        if (Finite(pose.position, pose.rotation)) {
            bd.position.Set(pose.position.x, pose.position.y);
            bd.angle = pose.rotation * kDegToRad;
        } else {
            Log::Error("Collider on '", go.name(), "': position is not a number; placed at 0,0");
        }
        body = m_world->CreateBody(&bd);
        frame.scale = pose.scale;
        c.m_syncedPose = pose;
        c.m_ownsBody = true;
    }

    c.m_effector = nullptr;
    c.m_platform = nullptr;
    if (c.m_usedByEffector) {
        for (Effector2D* e : m_effectors)
            if (e->gameObject() == &go) {
                c.m_effector = e;
                c.m_platform = dynamic_cast<PlatformEffector2D*>(e);
                break;
            }
    }

    c.m_b2body = body;
    c.m_body = rb;
    c.m_attached = true;
    ++m_effectorLinksVersion;
    c.m_frame = frame;

    PhysicsMaterial2D mat = c.effectiveMaterial();
    b2FixtureDef fd;
    fd.friction = mat.friction;
    fd.restitution = mat.bounciness;
    fd.density = c.m_isTrigger ? 0.0f : 1.0f;  // triggers add no mass
    fd.isSensor = c.m_isTrigger;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);

    class Sink : public Collider2D::ShapeSink {
      public:
        Sink(b2Body* b, b2FixtureDef& d, std::vector<b2Fixture*>& out)
            : m_b(b), m_d(d), m_out(out) {}
        void Add(const b2Shape& shape) override {
            for (int32 i = 0; i < shape.GetChildCount(); ++i) {
                b2AABB box;
                shape.ComputeAABB(&box, m_b->GetTransform(), i);
                if (!box.IsValid()) {
                    Log::Error("Collider shape is not a number; left out");
                    return;
                }
            }
            m_d.shape = &shape;
            if (b2Fixture* f = m_b->CreateFixture(&m_d)) m_out.push_back(f);
        }
        void Refuse(const std::string& reason) override {
            const auto* c = reinterpret_cast<const Collider2D*>(m_d.userData.pointer);
            Log::Error("Collider on '", c->gameObject()->name(), "': Box2D cannot take ", reason,
                       "; that part is left out");
        }

      private:
        b2Body* m_b;
        b2FixtureDef& m_d;
        std::vector<b2Fixture*>& m_out;
    };
    Sink sink(body, fd, c.m_fixtures);
    if (Finite(frame.position, frame.rotation) && Finite(frame.scale, 0.0f)) {
        c.BuildShapes(Collider2D::ShapeFrame{frame}, sink);
    } else {
        Log::Error("Collider on '", go.name(), "': placement is not a number; no shape");
    }

    if (rb) {
        rb->m_colliders.push_back(&c);
        rb->ApplyMass();
    }
    ++m_geometryVersion;
    AddToLayer(c, go.layer());
    c.m_placements.Take(go);
    c.m_bodiesSeen = m_bodySetVersion;
    if (!c.m_fixtures.empty()) WakeOverlapping(body);
}

void PhysicsWorld::Detach(Collider2D& c, bool limbo) {
    if (!limbo) {
        // Pairs waiting to see whether they still touch will not: end them now.
        for (Pair* p : m_limbo)
            if (p->alive && p->contacts.empty() && (p->a == &c || p->b == &c)) KillPair(*p, true);
    }
    if (!c.m_attached) return;
    RemoveFromLayer(c);
    m_limboMode = limbo;
    for (b2Fixture* f : c.m_fixtures)
        c.m_b2body->DestroyFixture(f);
    m_limboMode = false;
    c.m_fixtures.clear();
    if (c.m_ownsBody) {
        m_world->DestroyBody(c.m_b2body);
    } else if (c.m_body) {
        std::erase(c.m_body->m_colliders, &c);
        c.m_body->ApplyMass();
    }
    c.m_b2body = nullptr;
    c.m_body = nullptr;
    c.m_ownsBody = false;
    c.m_attached = false;
    ++m_effectorLinksVersion;
}

void PhysicsWorld::FlushAttachments() {
    if (m_dirty.empty()) return;
    Busy busy(*this);
    for (int guard = 0; guard < 8 && !m_dirty.empty(); ++guard) {
        std::vector<Collider2D*> list = std::move(m_dirty);
        m_dirty.clear();
        for (Collider2D* c : list) {
            if (!c || !c->m_dirty || c->m_world != this) continue;
            c->m_dirty = false;
            Attach(*c);
        }
    }
}

void PhysicsWorld::AddToLayer(Collider2D& c, int layer) {
    LayerBox& box = m_layerBoxes[static_cast<size_t>(layer)];
    c.m_boundsLayer = layer;
    c.m_boundsIndex = box.colliders.size();
    box.colliders.push_back(&c);
    ++box.fixedVersion;
}

void PhysicsWorld::RemoveFromLayer(Collider2D& c) {
    if (c.m_boundsLayer < 0) return;
    LayerBox& box = m_layerBoxes[static_cast<size_t>(c.m_boundsLayer)];
    if (c.m_boundsIndex < box.colliders.size() && box.colliders[c.m_boundsIndex] == &c) {
        box.colliders[c.m_boundsIndex] = box.colliders.back();
        box.colliders[c.m_boundsIndex]->m_boundsIndex = c.m_boundsIndex;
        box.colliders.pop_back();
    }
    ++box.fixedVersion;
    c.m_boundsLayer = -1;
}

void PhysicsWorld::RefreshLayer(LayerBox& box) {
    const bool fixed = box.fixedBuilt != box.fixedVersion;
    const bool moving = box.movingBuilt != m_geometryVersion;
    if (!fixed && !moving) return;
    if (fixed) box.hasFixed = false;
    if (moving) box.hasMoving = false;
    for (const Collider2D* c : box.colliders) {
        if (c->m_ownsBody ? !fixed : !moving) continue;
        b2AABB& bounds = c->m_ownsBody ? box.fixed : box.moving;
        bool& has = c->m_ownsBody ? box.hasFixed : box.hasMoving;
        for (const b2Fixture* f : c->m_fixtures) {
            // A body out of the simulation has no proxies, and queries cannot meet it.
            if (!f->GetBody()->IsEnabled()) continue;
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                if (has) {
                    bounds.Combine(f->GetAABB(child));
                } else {
                    bounds = f->GetAABB(child);
                    has = true;
                }
            }
        }
    }
    box.fixedBuilt = box.fixedVersion;
    box.movingBuilt = m_geometryVersion;
}

bool PhysicsWorld::LayerBounds(uint32_t layerMask, b2AABB* out) {
    if (m_layerListsVersion != GameObject::layerVersion()) {
        // Some object changed layer since: queries see layers as they are now.
        m_layerListsVersion = GameObject::layerVersion();
        for (Collider2D* c : m_colliders)
            if (c->m_boundsLayer >= 0 && c->m_boundsLayer != c->gameObject()->layer()) {
                RemoveFromLayer(*c);
                AddToLayer(*c, c->gameObject()->layer());
            }
    }
    bool any = false;
    auto add = [&](const b2AABB& box) {
        if (any) {
            out->Combine(box);
        } else {
            *out = box;
            any = true;
        }
    };
    for (uint32_t layers = layerMask; layers; layers &= layers - 1) {
        LayerBox& box = m_layerBoxes[static_cast<size_t>(std::countr_zero(layers))];
        if (box.colliders.empty()) continue;
        RefreshLayer(box);
        if (box.hasFixed) add(box.fixed);
        if (box.hasMoving) add(box.moving);
    }
    return any;
}

void PhysicsWorld::BuildRayGrid(LayerBox& box) {
    box.grid.Clear();
    box.gridFixtures.clear();
    box.movers.clear();
    for (Collider2D* c : box.colliders) {
        if (!c->m_ownsBody) {
            box.movers.push_back(c);
            continue;
        }
        for (b2Fixture* f : c->m_fixtures) {
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                b2AABB aabb;
                f->GetShape()->ComputeAABB(&aabb, f->GetBody()->GetTransform(), child);
                // As loose as the broad phase's own boxes, so no shape it could report is missed.
                aabb.lowerBound -= b2Vec2(b2_aabbExtension, b2_aabbExtension);
                aabb.upperBound += b2Vec2(b2_aabbExtension, b2_aabbExtension);
                box.grid.Add(aabb, static_cast<uint32_t>(box.gridFixtures.size()));
                box.gridFixtures.push_back({f, child, aabb});
            }
        }
    }
    box.grid.Build();
    box.gridBuilt = box.fixedVersion;
}

std::optional<bool> PhysicsWorld::RayMeets(const b2RayCastInput& input, uint32_t layerMask,
                                           bool findInside, bool (*accept)(b2Fixture*, uint32_t)) {
    constexpr size_t kMaxMovers = 16;
    constexpr int64_t kRayGridSteadySteps = 10;
    size_t movers = 0;
    for (uint32_t layers = layerMask; layers; layers &= layers - 1) {
        LayerBox& box = m_layerBoxes[static_cast<size_t>(std::countr_zero(layers))];
        if (box.colliders.empty() || box.gridBuilt == box.fixedVersion) {
            movers += box.colliders.empty() ? 0 : box.movers.size();
            continue;
        }
        if (box.gridSeen != box.fixedVersion) {
            box.gridSeen = box.fixedVersion;
            box.gridSeenStep = m_stepCount;
        }
        // A layer that changes now and then would be gridded again and again for a few rays.
        if (m_stepCount - box.gridSeenStep < kRayGridSteadySteps) return std::nullopt;
        BuildRayGrid(box);
        movers += box.movers.size();
    }
    if (movers > kMaxMovers) return std::nullopt;

    const b2Vec2 end = input.p1 + input.maxFraction * (input.p2 - input.p1);
    b2AABB segment;
    segment.lowerBound = b2Min(input.p1, end);
    segment.upperBound = b2Max(input.p1, end);
    auto meets = [&](b2Fixture* f, int32 child) {
        if (!f->GetBody()->IsEnabled() || !accept(f, layerMask)) return false;
        if (findInside && f->TestPoint(input.p1)) return true;
        b2RayCastOutput out;
        return f->RayCast(&out, input, child);
    };
    for (uint32_t layers = layerMask; layers; layers &= layers - 1) {
        const LayerBox& box = m_layerBoxes[static_cast<size_t>(std::countr_zero(layers))];
        if (box.colliders.empty()) continue;
        bool met = false;
        box.grid.Query(segment, [&](uint32_t id) {
            const LayerBox::GridFixture& g = box.gridFixtures[id];
            met = met || (b2TestOverlap(g.box, segment) && meets(g.fixture, g.child));
        });
        if (met) return true;
        for (const Collider2D* c : box.movers)
            for (b2Fixture* f : c->m_fixtures)
                for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child)
                    if (meets(f, child)) return true;
    }
    return false;
}

std::string PhysicsWorld::ShapeProblem(const Collider2D& c) const {
    const GameObject& go = *c.gameObject();
    Rigidbody2D* rb = FindBodyFor(go);
    WorldPose frame;
    WorldPose body = WorldPose::Of(rb ? *rb->gameObject() : go);
    if (rb) {
        frame = WorldPose::Relative(go, *rb->gameObject());
    } else {
        frame.scale = body.scale;
    }
    if (!Finite(body.position, body.rotation) || !Finite(frame.position, frame.rotation) ||
        !Finite(frame.scale, 0.0f))
        return "a placement that is not a number";
    if (!ShapeRules::InWorld(body.position)) return "a place outside the world";

    class Check : public Collider2D::ShapeSink {
      public:
        explicit Check(const WorldPose& pose) {
            m_xf.Set(b2Vec2(pose.position.x, pose.position.y), pose.rotation * kDegToRad);
        }
        void Add(const b2Shape& shape) override {
            for (int32 i = 0; i < shape.GetChildCount() && problem.empty(); ++i) {
                b2AABB box;
                shape.ComputeAABB(&box, m_xf, i);
                if (!ShapeRules::InWorld({box.lowerBound.x, box.lowerBound.y}) ||
                    !ShapeRules::InWorld({box.upperBound.x, box.upperBound.y}))
                    problem = "a shape reaching outside the world";
            }
        }
        void Refuse(const std::string& reason) override {
            if (problem.empty()) problem = reason;
        }
        std::string problem;

      private:
        b2Transform m_xf;
    } check(body);
    c.BuildShapes(Collider2D::ShapeFrame{frame}, check);
    return check.problem;
}

void PhysicsWorld::CheckCollider(Collider2D& c) {
    GameObject& go = *c.gameObject();
    // Nothing on the object's chain moved and no body came or went since the last look: its
    // shape is still right where it is.
    if (c.m_bodiesSeen != m_bodySetVersion || !c.m_placements.Same(go)) {
        if (!CheckPlacement(c)) {
            c.m_placements.Clear();
            return;
        }
        c.m_placements.Take(go);
        c.m_bodiesSeen = m_bodySetVersion;
    }
    if (go.layer() != c.m_layer) {
        c.m_layer = go.layer();
        if (c.m_boundsLayer >= 0 && c.m_boundsLayer != c.m_layer) {
            RemoveFromLayer(c);
            AddToLayer(c, c.m_layer);
        }
        for (b2Fixture* f : c.m_fixtures)
            f->Refilter();
        KickNewContacts();
    }
}

bool PhysicsWorld::CheckPlacement(Collider2D& c) {
    GameObject& go = *c.gameObject();
    Rigidbody2D* rb = FindBodyFor(go);
    if (rb != c.m_body || (!rb && !c.m_ownsBody)) {
        MarkDirty(c);
        return false;
    }
    if (rb) {
        WorldPose rel = rb->gameObject() == &go ? WorldPose{{}, 0.0f, WorldPose::Of(go).scale}
                                                : WorldPose::Relative(go, *rb->gameObject());
        if (!(rel == c.m_frame)) {
            MarkDirty(c);
            return false;
        }
    } else {
        WorldPose pose = WorldPose::Of(go);
        if (!WorldPose::Same(pose.scale, c.m_frame.scale)) {
            MarkDirty(c);
            return false;
        }
        if (!pose.SamePlacement(c.m_syncedPose)) {
            c.m_syncedPose = pose;
            if (Finite(pose.position, pose.rotation)) {
                c.m_b2body->SetTransform(b2Vec2(pose.position.x, pose.position.y),
                                         pose.rotation * kDegToRad);
                if (c.m_boundsLayer >= 0)
                    ++m_layerBoxes[static_cast<size_t>(c.m_boundsLayer)].fixedVersion;
                if (m_batchWakes)
                    m_wakeBatch.Add(*c.m_b2body);
                else
                    WakeOverlapping(c.m_b2body);
            }
        }
    }
    return true;
}

void PhysicsWorld::MigrateIfMoved() {
    // Only a scene move takes anything out of this scene: a big level's every component is
    // not looked at each step for nothing.
    if (m_sceneMovesSeen == GameObject::sceneMoveVersion()) return;
    m_sceneMovesSeen = GameObject::sceneMoveVersion();
    std::vector<Rigidbody2D*> bodies;
    for (Rigidbody2D* b : m_bodies)
        if (b->gameObject()->scene() != &m_scene) bodies.push_back(b);
    std::vector<Collider2D*> colliders;
    for (Collider2D* c : m_colliders)
        if (c->gameObject()->scene() != &m_scene) colliders.push_back(c);
    std::vector<Effector2D*> effectors;
    for (Effector2D* e : m_effectors)
        if (e->gameObject()->scene() != &m_scene) effectors.push_back(e);
    for (Effector2D* e : effectors) {
        RemoveEffector(*e);
        e->gameObject()->scene()->Extension<PhysicsWorld>().AddEffector(*e);
    }
    for (Collider2D* c : colliders) {
        RemoveCollider(*c);
        c->gameObject()->scene()->Extension<PhysicsWorld>().AddCollider(*c);
    }
    for (Rigidbody2D* b : bodies) {
        RemoveRigidbody(*b);
        b->gameObject()->scene()->Extension<PhysicsWorld>().AddRigidbody(*b);
    }
}

void PhysicsWorld::RefilterAll() {
    m_matrixVersion = Physics2D::collisionMatrixVersion();
    for (Collider2D* c : m_colliders)
        for (b2Fixture* f : c->m_fixtures)
            f->Refilter();
    KickNewContacts();
}

// ---------------------------------------------------------------------------------------
// Contacts

void PhysicsWorld::PushEvent(ContactEvent&& e) {
    if (m_unloading) return;
    (m_recordToStep ? m_stepEvents : m_syncEvents).push_back(std::move(e));
}

void PhysicsWorld::OnBeginContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb) return;
    PairKey key = KeyOf(ca, cb);
    auto it = m_pairIndex.find(key);
    Pair* p = nullptr;
    if (it != m_pairIndex.end()) {
        p = it->second;
        if (p->limbo) p->limbo = false;  // rebuilt shapes touch again: carry on silently
    } else {
        Pair np;
        np.a = ca;
        np.b = cb;
        np.seq = ++m_pairSeq;
        np.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        np.entered = true;
        m_pairs.push_back(std::move(np));
        p = &m_pairs.back();
        m_pairIndex.emplace(key, p);

        ContactEvent e;
        e.enter = true;
        e.trigger = p->trigger;
        e.a = ca;
        e.b = cb;
        if (!p->trigger) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            e.pointCount = contact->GetManifold()->pointCount;
            for (int i = 0; i < e.pointCount; ++i) {
                e.points[i] = wm.points[i];
                e.separations[i] = wm.separations[i];
            }
            e.normal = wm.normal;
            e.relativeVelocity = contact->GetFixtureB()->GetBody()->GetLinearVelocity() -
                                 contact->GetFixtureA()->GetBody()->GetLinearVelocity();
        }
        PushEvent(std::move(e));
    }
    p->contacts.push_back(contact);
}

void PhysicsWorld::OnEndContact(b2Contact* contact) {
    m_passing.erase(contact);
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb) return;
    auto it = m_pairIndex.find(KeyOf(ca, cb));
    if (it == m_pairIndex.end()) return;
    Pair& p = *it->second;
    auto c = std::find(p.contacts.begin(), p.contacts.end(), contact);
    if (c != p.contacts.end()) {
        *c = p.contacts.back();
        p.contacts.pop_back();
    }
    if (!p.contacts.empty()) return;
    if (m_limboMode) {
        if (!p.limbo) {
            p.limbo = true;
            m_limbo.push_back(&p);
        }
    } else {
        KillPair(p, true);
    }
}

void PhysicsWorld::OnPreSolve(b2Contact* contact) {
    const Collider2D* ca = ColliderOf(contact->GetFixtureA());
    const Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb) return;
    const PlatformEffector2D* platform = ca->m_platform ? ca->m_platform : cb->m_platform;
    if (!platform) return;
    if (m_passing.count(contact)) {
        contact->SetEnabled(false);
        return;
    }
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    b2Vec2 n = ca->m_platform ? wm.normal : -wm.normal;  // platform towards the other
    if (!platform->Accepts(n)) {
        m_passing.insert(contact);
        contact->SetEnabled(false);
    }
}

void PhysicsWorld::KillPair(Pair& p, bool sendExit) {
    if (!p.alive) return;
    p.alive = false;
    ++m_deadPairs;
    auto it = m_pairIndex.find(KeyOf(p.a, p.b));
    if (it != m_pairIndex.end() && it->second == &p) m_pairIndex.erase(it);
    if (!sendExit) return;
    ContactEvent e;
    e.enter = false;
    e.trigger = p.trigger;
    e.a = p.a;
    e.b = p.b;
    PushEvent(std::move(e));
}

void PhysicsWorld::SettleLimbo() {
    for (Pair* p : m_limbo) {
        if (!p->alive || !p->limbo) continue;
        p->limbo = false;
        if (p->contacts.empty()) KillPair(*p, true);
    }
    m_limbo.clear();
}

void PhysicsWorld::SweepDeadPairs() {
    if (m_deadPairs == 0 || m_dispatching || m_stepping || m_busy > 0) return;
    // Dead pairs are skipped where the list is walked; sweep them in batches, not every step.
    if (m_deadPairs < 32 && m_deadPairs * 8 < m_pairs.size()) return;
    std::erase_if(m_limbo, [](const Pair* p) { return !p->alive; });
    m_pairs.remove_if([](const Pair& p) { return !p.alive; });
    m_deadPairs = 0;
}

bool PhysicsWorld::IsTouching(const Collider2D& a, const Collider2D& b) const {
    auto it = m_pairIndex.find(KeyOf(&a, &b));
    return it != m_pairIndex.end() && it->second->alive && !it->second->contacts.empty();
}

bool PhysicsWorld::IsTouchingLayers(const Collider2D& c, uint32_t mask) const {
    for (const Pair& p : m_pairs) {
        if (!p.alive || p.contacts.empty()) continue;
        const Collider2D* other = p.a == &c ? p.b : (p.b == &c ? p.a : nullptr);
        if (other && other->gameObject() && (mask & (1u << other->gameObject()->layer())))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f)) return;
    ++m_geometryVersion;
    if (!m_stepEvents.empty()) DispatchMessages();
    {
        Busy busy(*this);
        MigrateIfMoved();
        if (Physics2D::collisionMatrixVersion() != m_matrixVersion) RefilterAll();
        // Nothing in this loop asks whether a body is awake, so the colliders that moved wake
        // their sleepers together at its end.
        m_batchWakes = true;
        for (size_t i = 0; i < m_colliders.size(); ++i)
            if (!m_colliders[i]->m_dirty) CheckCollider(*m_colliders[i]);
        m_batchWakes = false;
        if (!m_wakeBatch.empty()) {
            m_wakeScratch.clear();
            for (Rigidbody2D* rb : m_bodies)
                m_wakeScratch.push_back(rb->m_body);
            m_wakeBatch.Flush(m_world->GetContactManager().m_broadPhase, m_wakeScratch);
        }
        FlushAttachments();
    }
    Busy busy(*this);
    SyncTransformsToBodies(dt);
    ApplyEffectors(dt);
    m_recordToStep = true;
    m_stepping = true;
    m_world->Step(dt, Physics2D::velocityIterations(), Physics2D::positionIterations());
    m_stepping = false;
    SettleLimbo();
    m_recordToStep = false;
    WriteBack();
    ++m_stepCount;
    ++m_geometryVersion;
}

void PhysicsWorld::SyncTransformsToBodies(float dt) {
    // Parents come before children (write-back order), so a rider can ask whether the
    // platform it is parented to carries it this step.
    for (Rigidbody2D* rb : m_bodies) {
        b2Body* b = rb->m_body;
        if (!b) continue;
        rb->m_prevPos = {b->GetPosition().x, b->GetPosition().y};
        rb->m_prevRot = b->GetAngle() * kRadToDeg;
        rb->m_transformDriven = false;
        rb->m_teleported = false;
        GameObject& go = *rb->gameObject();
        WorldPose pose = WorldPose::Of(go);
        bool moved = !WorldPose::Same(pose.position, rb->m_syncedPos) ||
                     !WorldPose::Same(pose.rotation, rb->m_syncedRot);
        if (moved && !Finite(pose.position, pose.rotation)) {
            Log::Error("Rigidbody2D on '", go.name(),
                       "': moved to a position that is not a number; ignored");
            rb->MarkSynced(pose);
            moved = false;
        }
        bool kinematic = b->GetType() == b2_kinematicBody && b->IsEnabled();
        if (kinematic && (moved || rb->m_tracking)) {
            FollowObject(*rb, pose, moved, dt);
        } else if (moved) {
            rb->m_tracking = false;
            if (b->GetType() == b2_dynamicBody && CarriedByAncestor(*rb)) {
                // Its parent platform moved it; the platform's body carries it in the step.
                rb->MarkSynced(pose);
            } else {
                b2Vec2 target(pose.position.x, pose.position.y);
                float angle = pose.rotation * kDegToRad;
                b->SetTransform(target, angle);
                rb->m_bodyPos = target;
                rb->m_bodyAngle = angle;
                rb->m_teleported = true;
                rb->MarkSynced(pose);
                if (b->GetType() == b2_staticBody) {
                    WakeOverlapping(b);
                } else {
                    b->SetAwake(true);
                }
            }
        }
        if (rb->m_moveTarget || rb->m_rotateTarget) {
            if (b->GetType() == b2_kinematicBody) {
                if (!rb->m_velocityDerived) {
                    rb->m_userVelocity = b->GetLinearVelocity();
                    rb->m_userAngularVelocity = b->GetAngularVelocity();
                }
                rb->m_velocityDerived = true;
                rb->m_transformDriven = false;
                rb->m_tracking = false;
                if (rb->m_moveTarget) {
                    b2Vec2 t(rb->m_moveTarget->x, rb->m_moveTarget->y);
                    b->SetLinearVelocity((1.0f / dt) * (t - b->GetPosition()));
                }
                if (rb->m_rotateTarget)
                    b->SetAngularVelocity((*rb->m_rotateTarget * kDegToRad - b->GetAngle()) / dt);
            }
            rb->m_moveTarget.reset();
            rb->m_rotateTarget.reset();
        }
        if (b->GetType() == b2_dynamicBody && (rb->m_def.freezeX || rb->m_def.freezeY)) {
            b2Vec2 v = b->GetLinearVelocity();
            if (rb->m_def.freezeX) v.x = 0.0f;
            if (rb->m_def.freezeY) v.y = 0.0f;
            b->SetLinearVelocity(v);
            rb->m_frozenX = b->GetPosition().x;
            rb->m_frozenY = b->GetPosition().y;
        }
    }
}

// A kinematic body follows its object, moved by code or a tween, with a velocity rather than
// a jump, so that contacts and friction carry what rests on it. The object is sampled at
// frame times while the physics runs up to a step behind them; the velocity aims at where
// the object's motion (estimated over game time) was at the end of this step, which keeps
// it smooth when frames and steps do not line up, and closes any gap once the object stops.
void PhysicsWorld::FollowObject(Rigidbody2D& rb, const WorldPose& pose, bool moved, float dt) {
    b2Body* b = rb.m_body;
    b2Vec2 target(pose.position.x, pose.position.y);
    float targetAngle = pose.rotation * kDegToRad;
    if (moved && b2Distance(target, b->GetPosition()) > Rigidbody2D::kTeleportDistance) {
        b->SetTransform(target, targetAngle);
        b->SetAwake(true);
        rb.m_bodyPos = target;
        rb.m_bodyAngle = targetAngle;
        rb.m_tracking = false;
        rb.m_teleported = true;
        rb.m_carryVelocity.SetZero();
        rb.m_carryAngular = 0.0f;
        rb.MarkSynced(pose);
        return;
    }
    double now = Time::time();
    double elapsed = now - rb.m_lastSampleTime;
    if (moved) {
        if (elapsed > 1e-6) {
            float inv = static_cast<float>(1.0 / elapsed);
            b2Vec2 last(rb.m_lastTarget.x, rb.m_lastTarget.y);
            rb.m_carryVelocity = inv * (target - last);
            rb.m_carryAngular = (pose.rotation - rb.m_lastTargetRot) * kDegToRad * inv;
        }
        rb.MarkSynced(pose);
    } else if (elapsed > 1e-6) {
        rb.m_carryVelocity.SetZero();  // a whole frame without a move: it has stopped
        rb.m_carryAngular = 0.0f;
    }
    float lag = std::clamp(static_cast<float>(now - Time::fixedTime()), 0.0f, dt);

    // Where the object was at the end of this step, kept between the body and the object.
    b2Vec2 from = b->GetPosition();
    b2Vec2 gap = target - from;
    b2Vec2 aim = target - lag * rb.m_carryVelocity;
    float len2 = gap.LengthSquared();
    float s = len2 > 1e-12f ? std::clamp(b2Dot(aim - from, gap) / len2, 0.0f, 1.0f) : 1.0f;
    float fromAngle = b->GetAngle();
    float gapAngle = targetAngle - fromAngle;
    float aimAngle = targetAngle - lag * rb.m_carryAngular;
    float sa = std::fabs(gapAngle) > 1e-9f
                   ? std::clamp((aimAngle - fromAngle) / gapAngle, 0.0f, 1.0f)
                   : 1.0f;

    if (!rb.m_velocityDerived) {
        rb.m_userVelocity = b->GetLinearVelocity();
        rb.m_userAngularVelocity = b->GetAngularVelocity();
    }
    rb.m_velocityDerived = true;
    rb.m_transformDriven = true;
    b->SetLinearVelocity((s / dt) * gap);
    b->SetAngularVelocity(sa * gapAngle / dt);
    rb.m_tracking = s < 1.0f || sa < 1.0f;
}

bool PhysicsWorld::CarriedByAncestor(const Rigidbody2D& rb) const {
    const GameObject& go = *rb.gameObject();
    // Only a move of the ancestors, not of the rider itself.
    if (go.parent() != rb.m_syncedParent || go.localPosition() != rb.m_syncedLocalPos ||
        go.localRotation() != rb.m_syncedLocalRot)
        return false;
    for (const GameObject* o = go.parent(); o; o = o->parent()) {
        auto it = m_bodyByObject.find(o);
        if (it == m_bodyByObject.end()) continue;
        // A kinematic body carries its riders by contact; a jump or any other body does not.
        const b2Body* carrier = it->second->m_body;
        return carrier && carrier->GetType() == b2_kinematicBody && carrier->IsEnabled() &&
               !it->second->m_teleported;
    }
    return false;
}

void PhysicsWorld::ApplyEffectors(float dt) {
    if (m_effectors.empty()) return;
    // Each effector's colliders, in collider order, from one pass over the colliders: asking
    // every collider about every effector cost a level with many effectors the square.
    // The lists are kept until a collider or effector joins, leaves or is attached again.
    if (m_effectorListsBuilt != m_effectorLinksVersion) {
        m_effectorListsBuilt = m_effectorLinksVersion;
        std::unordered_map<const Effector2D*, size_t> index;
        index.reserve(m_effectors.size());
        for (size_t i = 0; i < m_effectors.size(); ++i)
            index.emplace(m_effectors[i], i);
        m_effectorColliders.resize(m_effectors.size());
        for (auto& list : m_effectorColliders)
            list.clear();
        for (Collider2D* c : m_colliders) {
            if (!c->m_effector || !c->m_attached) continue;
            if (auto it = index.find(c->m_effector); it != index.end())
                m_effectorColliders[it->second].push_back(c);
        }
    }
    for (size_t i = 0; i < m_effectors.size(); ++i) {
        Effector2D* e = m_effectors[i];
        if (!e->isActiveAndEnabled()) continue;
        e->PrepareStep();
        if (!e->AppliesForces()) continue;
        m_touchScratch.clear();
        for (Collider2D* c : m_effectorColliders[i]) {
            for (b2Fixture* f : c->m_fixtures) {
                for (b2ContactEdge* ce = f->GetBody()->GetContactList(); ce; ce = ce->next) {
                    b2Contact* k = ce->contact;
                    if (!k->IsTouching()) continue;
                    b2Fixture* other = nullptr;
                    if (k->GetFixtureA() == f) other = k->GetFixtureB();
                    if (k->GetFixtureB() == f) other = k->GetFixtureA();
                    if (!other) continue;
                    Collider2D* oc = ColliderOf(other);
                    if (!oc || !oc->m_body ||
                        oc->m_body->m_def.bodyType != RigidbodyType2D::Dynamic)
                        continue;
                    if (!e->Affects(*oc)) continue;
                    bool seen = false;
                    for (const TouchingBody& t : m_touchScratch)
                        seen = seen || t.body == oc->m_body;
                    if (!seen) m_touchScratch.push_back({oc->m_body, c, oc});
                }
            }
        }
        for (const TouchingBody& t : m_touchScratch)
            e->ApplyTo(*t.body, *t.effectorCollider, *t.other, dt);
    }
}

void PhysicsWorld::WriteBack() {
    bool reorder = m_bodyOrderDirty;
    for (Rigidbody2D* rb : m_bodies) {
        int depth = 0;
        for (const GameObject* o = rb->gameObject()->parent(); o; o = o->parent())
            ++depth;
        if (depth != rb->m_depth) {
            rb->m_depth = depth;
            reorder = true;
        }
    }
    if (reorder) {
        std::stable_sort(
            m_bodies.begin(), m_bodies.end(),
            [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->m_depth < b->m_depth; });
        m_bodyOrderDirty = false;
    }

    for (Rigidbody2D* rb : m_bodies) {
        b2Body* b = rb->m_body;
        if (!b || !b->IsEnabled()) continue;
        rb->m_stepVelocity = b->GetLinearVelocity();
        if (rb->m_velocityDerived) {
            // The velocity was for this step only: give back the code's own.
            b->SetLinearVelocity(rb->m_userVelocity);
            b->SetAngularVelocity(rb->m_userAngularVelocity);
            rb->m_velocityDerived = false;
        }
        if (rb->m_transformDriven) {
            // The object leads, the body follows: nothing to write back.
            rb->m_bodyPos = b->GetPosition();
            rb->m_bodyAngle = b->GetAngle();
            continue;
        }
        if (b->GetType() == b2_staticBody) continue;
        if (b->GetType() == b2_dynamicBody && (rb->m_def.freezeX || rb->m_def.freezeY)) {
            b2Vec2 p = b->GetPosition();
            b2Vec2 v = b->GetLinearVelocity();
            bool fix = false;
            if (rb->m_def.freezeX && p.x != rb->m_frozenX) {
                p.x = rb->m_frozenX;
                v.x = 0.0f;
                fix = true;
            }
            if (rb->m_def.freezeY && p.y != rb->m_frozenY) {
                p.y = rb->m_frozenY;
                v.y = 0.0f;
                fix = true;
            }
            if (fix) {
                b->SetTransform(p, b->GetAngle());
                b->SetLinearVelocity(v);
            }
        }
        b2Vec2 p = b->GetPosition();
        float a = b->GetAngle();
        bool movedPos = !(p == rb->m_bodyPos);
        bool movedRot = a != rb->m_bodyAngle;
        if (!movedPos && !movedRot) continue;
        rb->m_bodyPos = p;
        rb->m_bodyAngle = a;
        GameObject& go = *rb->gameObject();
        if (movedPos) go.SetPosition({p.x, p.y});
        if (movedRot) go.SetRotation(a * kRadToDeg);
        rb->MarkSynced(WorldPose::Of(go));
    }
}

// ---------------------------------------------------------------------------------------
// Delivery

void PhysicsWorld::EndBusy() {
    if (--m_busy > 0 || m_dispatching || m_stepping) return;
    DeliverSyncEvents();
}

void PhysicsWorld::DeliverSyncEvents() {
    ++m_busy;
    for (int guard = 0; guard < 64 && !m_syncEvents.empty(); ++guard) {
        std::vector<ContactEvent> batch = std::move(m_syncEvents);
        m_syncEvents.clear();
        for (const ContactEvent& e : batch)
            Deliver(e);
    }
    m_syncEvents.clear();
    --m_busy;
    if (m_busy == 0) SweepDeadPairs();
}

void PhysicsWorld::DispatchMessages() {
    if (m_dispatching) return;
    {
        Busy busy(*this);
        m_dispatching = true;
        size_t n = m_stepEvents.size();
        for (size_t i = 0; i < n; ++i) {
            ContactEvent e = m_stepEvents[i];
            Deliver(e);
        }
        m_stepEvents.clear();
        for (Pair& p : m_pairs) {
            if (!p.alive) continue;
            if (p.entered) {
                p.entered = false;
                continue;
            }
            if (p.limbo || p.contacts.empty()) continue;
            for (int side = 0; side < 2 && p.alive; ++side) {
                Collider2D& receiver = side == 0 ? *p.a : *p.b;
                Collider2D& other = side == 0 ? *p.b : *p.a;
                if (p.trigger) {
                    Send(true, kStay, receiver, other, nullptr);
                } else {
                    Collision2D col;
                    FillCollision(col, receiver, other, &p, nullptr);
                    Send(false, kStay, receiver, other, &col);
                }
            }
        }
        // Exits caused by the handlers above.
        for (int guard = 0; guard < 64 && !m_syncEvents.empty(); ++guard) {
            std::vector<ContactEvent> batch = std::move(m_syncEvents);
            m_syncEvents.clear();
            for (const ContactEvent& e : batch)
                Deliver(e);
        }
        m_dispatching = false;
    }
    SweepDeadPairs();
}

void PhysicsWorld::Deliver(const ContactEvent& e) {
    Collider2D* a = e.a.get();
    Collider2D* b = e.b.get();
    if (!a || !b) return;
    int kind = e.enter ? kEnter : kExit;
    if (e.trigger) {
        Send(true, kind, *a, *b, nullptr);
        if (e.a.get() && e.b.get()) Send(true, kind, *b, *a, nullptr);
        return;
    }
    Collision2D ca;
    FillCollision(ca, *a, *b, nullptr, &e);
    Send(false, kind, *a, *b, &ca);
    if (!e.a.get() || !e.b.get()) return;
    Collision2D cb;
    FillCollision(cb, *b, *a, nullptr, &e);
    Send(false, kind, *b, *a, &cb);
}

void PhysicsWorld::FillCollision(Collision2D& out, Collider2D& receiver, Collider2D& other,
                                 const Pair* pair, const ContactEvent* e) const {
    out.collider = &other;
    out.otherCollider = &receiver;
    out.rigidbody = other.m_body;
    out.otherRigidbody = receiver.m_body;
    out.gameObject = other.gameObject();
    auto velocityOf = [](const Collider2D& c) {
        return c.m_b2body ? c.m_b2body->GetLinearVelocity() : b2Vec2(0, 0);
    };
    if (e && e->enter) {
        bool receiverIsA = e->a.get() == &receiver;
        b2Vec2 n = receiverIsA ? -e->normal : e->normal;
        b2Vec2 rv = receiverIsA ? e->relativeVelocity : -e->relativeVelocity;
        out.relativeVelocity = {rv.x, rv.y};
        for (int i = 0; i < e->pointCount; ++i)
            out.AddContact({{e->points[i].x, e->points[i].y}, {n.x, n.y}, e->separations[i]});
        return;
    }
    b2Vec2 rv = velocityOf(other) - velocityOf(receiver);
    out.relativeVelocity = {rv.x, rv.y};
    if (pair) out.SetLiveContacts(&pair->contacts, &receiver);
}

void PhysicsWorld::Send(bool trigger, int kind, Collider2D& receiver, Collider2D& other,
                        const Collision2D* collision) {
    GameObject* targets[2] = {receiver.gameObject(),
                              receiver.m_body ? receiver.m_body->gameObject() : nullptr};
    if (targets[1] == targets[0]) targets[1] = nullptr;
    // Within a step's dispatch, objects destroyed by an earlier handler still hear the rest of
    // the step (they exist until the end of the frame). Exits caused by a destruction itself
    // only go to the side that survives.
    bool skipDestroying = !m_dispatching;
    for (GameObject* o : targets) {
        if (!o || (skipDestroying && o->destroying())) continue;
        const auto& comps = o->components();
        // Index loop: a handler may add components to this object.
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (skipDestroying && c->destroying()) continue;
            if (trigger) {
                if (kind == kEnter) c->OnTriggerEnter2D(&other);
                if (kind == kStay) c->OnTriggerStay2D(&other);
                if (kind == kExit) c->OnTriggerExit2D(&other);
            } else {
                if (kind == kEnter) c->OnCollisionEnter2D(*collision);
                if (kind == kStay) c->OnCollisionStay2D(*collision);
                if (kind == kExit) c->OnCollisionExit2D(*collision);
            }
        }
    }
}

}  // namespace engine
