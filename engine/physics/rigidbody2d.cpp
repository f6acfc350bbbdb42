#include "engine/physics/rigidbody2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_pose.h"

namespace engine {
namespace {
constexpr float kDegToRad = b2_pi / 180.0f;
constexpr float kRadToDeg = 180.0f / b2_pi;
constexpr float kMinMass = 0.0001f;

// A non-finite value would poison Box2D's broad phase; refuse it loudly instead.
bool Usable(const Rigidbody2D& rb, const char* what, float a, float b = 0.0f) {
    if (std::isfinite(a) && std::isfinite(b)) return true;
    Log::Error("Rigidbody2D on '", rb.gameObject() ? rb.gameObject()->name() : "?", "': ", what,
               " is not a number; ignored");
    return false;
}
}  // namespace

Rigidbody2D::~Rigidbody2D() {
    if (m_world) m_world->RemoveRigidbody(*this);
}

void Rigidbody2D::OnEnable() {
    if (!gameObject() || !gameObject()->scene()) return;
    gameObject()->scene()->Extension<PhysicsWorld>().AddRigidbody(*this);
}

void Rigidbody2D::OnDisable() {
    if (m_world) m_world->RemoveRigidbody(*this);
}

void Rigidbody2D::CaptureState() {
    if (!m_body) return;
    b2Vec2 v = m_velocityDerived ? m_userVelocity : m_body->GetLinearVelocity();
    float w = m_velocityDerived ? m_userAngularVelocity : m_body->GetAngularVelocity();
    m_def.velocity = {v.x, v.y};
    m_def.angularVelocity = w * kRadToDeg;
}

void Rigidbody2D::MarkSynced(const WorldPose& pose) {
    m_syncedPos = pose.position;
    m_syncedRot = pose.rotation;
    const GameObject* o = gameObject();
    m_syncedParent = o ? o->parent() : nullptr;
    m_syncedLocalPos = o ? o->localPosition() : Vec2{};
    m_syncedLocalRot = o ? o->localRotation() : 0.0f;
    m_lastTarget = pose.position;
    m_lastTargetRot = pose.rotation;
    m_lastSampleTime = Time::time();
}

void Rigidbody2D::ApplyMass() {
    if (!m_body || m_body->GetType() != b2_dynamicBody) return;
    // Fixtures carry density 1 (triggers 0), so Box2D's mass is the solid area; scale it to
    // the mass asked for, keeping the centre of mass and the shape of the inertia.
    m_body->ResetMassData();
    b2MassData md;
    m_body->GetMassData(&md);
    float mass = std::max(kMinMass, m_def.mass);
    if (md.mass > 0.0f) {
        float k = mass / md.mass;
        md.I *= k;
    } else {
        md.center.SetZero();
        md.I = 0.0f;
    }
    md.mass = mass;
    m_body->SetMassData(&md);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (m_def.bodyType == type) return;
    CaptureState();
    m_def.bodyType = type;
    if (m_world) m_world->SetBodyType(*this, type);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (m_def.simulated == simulated) return;
    m_def.simulated = simulated;
    if (m_world) m_world->SetSimulated(*this, simulated);
}

void Rigidbody2D::SetMass(float mass) {
    if (!Usable(*this, "mass", mass)) return;
    m_def.mass = mass;
    ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!Usable(*this, "gravity scale", scale)) return;
    m_def.gravityScale = scale;
    if (m_body) {
        m_body->SetGravityScale(scale);
        m_body->SetAwake(true);
    }
}

void Rigidbody2D::SetLinearDrag(float drag) {
    if (!Usable(*this, "drag", drag)) return;
    m_def.linearDrag = std::max(0.0f, drag);
    if (m_body) m_body->SetLinearDamping(m_def.linearDrag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    if (!Usable(*this, "angular drag", drag)) return;
    m_def.angularDrag = std::max(0.0f, drag);
    if (m_body) m_body->SetAngularDamping(m_def.angularDrag);
}

void Rigidbody2D::SetConstraints(bool x, bool y, bool rotation) {
    m_def.freezeX = x;
    m_def.freezeY = y;
    if (m_def.freezeRotation != rotation) {
        m_def.freezeRotation = rotation;
        if (m_body) {
            m_body->SetFixedRotation(rotation);  // resets Box2D's mass data
            ApplyMass();
        }
    }
    if (m_body && (x || y)) {
        b2Vec2 v = m_body->GetLinearVelocity();
        if (x) v.x = 0.0f;
        if (y) v.y = 0.0f;
        m_body->SetLinearVelocity(v);
    }
}

void Rigidbody2D::SetBullet(bool bullet) {
    m_def.bullet = bullet;
    if (m_body) m_body->SetBullet(bullet);
}

void Rigidbody2D::SetSharedMaterial(std::optional<PhysicsMaterial2D> material) {
    m_def.sharedMaterial = material;
    if (m_world) m_world->RefreshMaterials(*this);
}

Vec2 Rigidbody2D::velocity() const {
    if (!m_body) return m_def.velocity;
    b2Vec2 v = m_velocityDerived ? m_userVelocity : m_body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    if (!Usable(*this, "velocity", velocity.x, velocity.y)) return;
    m_def.velocity = velocity;
    m_userVelocity.Set(velocity.x, velocity.y);
    if (m_body && m_body->GetType() != b2_staticBody) {
        m_body->SetLinearVelocity(m_userVelocity);
        m_body->SetAwake(true);
    }
}

float Rigidbody2D::angularVelocity() const {
    if (!m_body) return m_def.angularVelocity;
    return (m_velocityDerived ? m_userAngularVelocity : m_body->GetAngularVelocity()) * kRadToDeg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!Usable(*this, "angular velocity", degreesPerSecond)) return;
    m_def.angularVelocity = degreesPerSecond;
    m_userAngularVelocity = degreesPerSecond * kDegToRad;
    if (m_body && m_body->GetType() != b2_staticBody) {
        m_body->SetAngularVelocity(m_userAngularVelocity);
        m_body->SetAwake(true);
    }
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!Usable(*this, "force", force.x, force.y)) return;
    if (!m_body || m_body->GetType() != b2_dynamicBody) return;
    b2Vec2 f(force.x, force.y);
    if (mode == ForceMode2D::Impulse) {
        m_body->ApplyLinearImpulseToCenter(f, true);
    } else {
        m_body->ApplyForceToCenter(f, true);
    }
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
    if (!Usable(*this, "force", force.x + worldPoint.x, force.y + worldPoint.y)) return;
    if (!m_body || m_body->GetType() != b2_dynamicBody) return;
    b2Vec2 f(force.x, force.y), p(worldPoint.x, worldPoint.y);
    if (mode == ForceMode2D::Impulse) {
        m_body->ApplyLinearImpulse(f, p, true);
    } else {
        m_body->ApplyForce(f, p, true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!Usable(*this, "torque", torque)) return;
    if (!m_body || m_body->GetType() != b2_dynamicBody) return;
    if (mode == ForceMode2D::Impulse) {
        m_body->ApplyAngularImpulse(torque, true);
    } else {
        m_body->ApplyTorque(torque, true);
    }
}

void Rigidbody2D::MovePosition(Vec2 position) {
    if (!Usable(*this, "position", position.x, position.y)) return;
    if (m_body && m_body->GetType() == b2_kinematicBody && m_body->IsEnabled()) {
        m_moveTarget = position;
    } else {
        SetPosition(position);
    }
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!Usable(*this, "rotation", degrees)) return;
    if (m_body && m_body->GetType() == b2_kinematicBody && m_body->IsEnabled()) {
        m_rotateTarget = degrees;
    } else {
        SetRotation(degrees);
    }
}

Vec2 Rigidbody2D::position() const {
    if (m_body) return {m_body->GetPosition().x, m_body->GetPosition().y};
    return gameObject() ? gameObject()->position() : Vec2{};
}

float Rigidbody2D::rotation() const {
    if (m_body) return m_body->GetAngle() * kRadToDeg;
    return gameObject() ? gameObject()->rotation() : 0.0f;
}

void Rigidbody2D::SetPosition(Vec2 position) {
    if (!Usable(*this, "position", position.x, position.y)) return;
    if (!gameObject()) return;
    gameObject()->SetPosition(position);
    if (!m_body) return;
    m_body->SetTransform(b2Vec2(position.x, position.y), m_body->GetAngle());
    if (m_world) m_world->GeometryChanged();
    if (m_body->GetType() != b2_staticBody) m_body->SetAwake(true);
    m_bodyPos = m_body->GetPosition();
    m_tracking = false;
    MarkSynced(WorldPose::Of(*gameObject()));
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!Usable(*this, "rotation", degrees)) return;
    if (!gameObject()) return;
    gameObject()->SetRotation(degrees);
    if (!m_body) return;
    m_body->SetTransform(m_body->GetPosition(), degrees * kDegToRad);
    if (m_world) m_world->GeometryChanged();
    if (m_body->GetType() != b2_staticBody) m_body->SetAwake(true);
    m_bodyAngle = m_body->GetAngle();
    m_tracking = false;
    MarkSynced(WorldPose::Of(*gameObject()));
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
    if (!m_body) return position();
    return {m_body->GetWorldCenter().x, m_body->GetWorldCenter().y};
}

bool Rigidbody2D::IsSleeping() const {
    return m_body && m_body->GetType() != b2_staticBody && !m_body->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (m_body) m_body->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    if (m_body) m_body->SetAwake(false);
}

}  // namespace engine
