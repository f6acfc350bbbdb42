#include "game/objects/seesaw_hinge.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics2d.h"

namespace ballrun {

void SeesawHinge::Reflect(engine::ComponentType<SeesawHinge>& t) {
    t.Field("m_inertia", &SeesawHinge::m_inertia)
        .Field("m_damping", &SeesawHinge::m_damping)
        .Field("m_minAngle", &SeesawHinge::m_minAngle)
        .Field("m_maxAngle", &SeesawHinge::m_maxAngle);
}

void SeesawHinge::Weigh(const engine::Collision2D& collision) {
    engine::Rigidbody2D* body = collision.rigidbody;
    if (!body || body->bodyType() != engine::RigidbodyType2D::Dynamic) return;
    if (std::none_of(m_riders.begin(), m_riders.end(),
                     [body](const auto& h) { return h.get() == body; }))
        m_riders.emplace_back(body);
}

void SeesawHinge::OnCollisionEnter2D(const engine::Collision2D& collision) {
    Weigh(collision);
}

void SeesawHinge::OnCollisionStay2D(const engine::Collision2D& collision) {
    Weigh(collision);
}

void SeesawHinge::FixedUpdate() {
    engine::GameObject* plank = gameObject();
    const float dt = static_cast<float>(engine::Time::fixedDeltaTime());
    const engine::Vec2 pivot = plank->position();
    const float g = engine::Physics2D::gravity().y;
    float torque = 0.0f;  // about the hinge, anticlockwise positive
    for (const auto& handle : m_riders)
        if (engine::Rigidbody2D* rider = handle.get())
            torque += (rider->position().x - pivot.x) * rider->mass() * rider->gravityScale() * g;
    m_riders.clear();
    constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
    m_angularVelocity += torque / std::max(m_inertia, 1e-3f) * kDegrees * dt;
    m_angularVelocity *= std::max(0.0f, 1.0f - m_damping * dt);
    float angle = std::remainder(plank->localRotation(), 360.0f) + m_angularVelocity * dt;
    if (angle <= m_minAngle || angle >= m_maxAngle) {
        angle = std::clamp(angle, m_minAngle, m_maxAngle);
        m_angularVelocity = 0.0f;
    }
    plank->SetLocalRotation(angle);
}

}  // namespace ballrun
