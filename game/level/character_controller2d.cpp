#include "game/level/character_controller2d.h"

#include <cmath>

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics2d.h"
#include "game/core/game_constant.h"
#include "game/level/game_controller.h"
#include "game/level/input_controller.h"

namespace ballrun {

using engine::Vec2;

namespace {
// The side ray looks this far above the ball's centre, so a face lower than that is not a wall.
constexpr float kWallRayRise = 0.5f;
}  // namespace

void CharacterController2D::Reflect(engine::ComponentType<CharacterController2D>& t) {
    t.Field("m_maxVelocity", &CharacterController2D::m_maxVelocity)
        .Field("m_maxForceVelocityY", &CharacterController2D::m_maxForceVelocityY)
        .Field("m_groundLayer", &CharacterController2D::m_groundLayer)
        .Field("m_collider", &CharacterController2D::m_collider)
        .Field("m_rigidbody2D", &CharacterController2D::m_rigidbody2D)
        .Field("m_physicMaterials", &CharacterController2D::m_physicMaterials);
}

void CharacterController2D::Awake() {
    m_jumpSub = InputController::jumpAction.Subscribe([this] { OnJump(); });
    m_subs += GameController::stopPlayerEvent.Subscribe([this](bool f) { Stop(f); });
    m_subs += GameController::resumePlayerEvent.Subscribe([this] { Resume(); });
    m_subs += GameController::readyPlayEvent.Subscribe([this] { OnPlayReady(); });
    m_subs += GameController::readyEvent.Subscribe([this] { OnReady(); });
    m_subs += GameController::bossDieEvent.Subscribe([this](bool d) { OnActiveBoss(d); });
    m_readyReverse = m_canChangeMaterial = m_isWall = m_hasBoss = false;
    m_stop = true;
    m_direction = 1;
    GameController::UpdateCameraTarget(engine::Vec3(gameObject()->position(), gameObject()->z()),
                                       1);
}

void CharacterController2D::OnDestroy() {
    m_subs.clear();
    m_jumpSub.reset();
}

void CharacterController2D::SetMaterial(size_t index) {
    if (auto* body = m_rigidbody2D.get(); body && index < m_physicMaterials.size())
        body->SetSharedMaterial(m_physicMaterials[index]);
}

void CharacterController2D::FixedUpdate() {
    if (m_stop) return;
    engine::Rigidbody2D* body = m_rigidbody2D.get();
    if (!body) return;
    GameController::UpdateCameraTarget(engine::Vec3(gameObject()->position(), gameObject()->z()),
                                       m_isWall ? -m_direction : m_direction);
    float vy = body->velocity().y;
    if (std::floor(vy * 10000.0f) <= 10000.0f) CheckGrounded();
    if (!m_isGrounded && vy < 0.0f) {
        fallEvent.Raise();
        if (m_canChangeMaterial) {
            SetMaterial(1);
            m_canChangeMaterial = false;
        }
    }
    if (!m_stopMove) Move(m_direction);
}

void CharacterController2D::CheckGrounded() {
    m_isGrounded = false;
    engine::Collider2D* collider = m_collider.get();
    engine::Rigidbody2D* body = m_rigidbody2D.get();
    if (!collider || !body) return;
    float vy = body->velocity().y;
    engine::Bounds2D b = collider->bounds();
    engine::RaycastHit2D hit =
        engine::Physics2D::BoxCast(b.center, b.size, 0.0f, Vec2{0, -1}, 0.2f, m_groundLayer);
    engine::GameObject* other = hit ? hit.collider->gameObject() : nullptr;
    if (!other || (other->CompareTag(GameConstant::TAG_CLOUD) && vy > 0.0f)) {
        // Not grounded: clouds carry the ball only when it is not rising.
    } else if (other->CompareTag(GameConstant::TAG_ELEVATOR)) {
        if (vy <= 0.0f) {
            m_isGrounded = true;
            m_canJump = true;
            GameController::UpdateTargetYCamera(body->position().y);
        }
    } else {
        m_isGrounded = true;
        m_canJump = true;
        GameController::UpdateTargetYCamera(body->position().y);
    }
    groundEvent.Raise(m_isGrounded);
}

void CharacterController2D::Move(int move) {
    m_direction = move;
    engine::Rigidbody2D* body = m_rigidbody2D.get();
    engine::Collider2D* collider = m_collider.get();
    if (!body || !collider) return;
    body->SetConstraints(false, false, true);
    engine::Bounds2D b = collider->bounds();
    float e = b.extents().x;
    Vec2 dir = move == 1 ? Vec2{1, 0} : Vec2{-1, 0};
    engine::RaycastHit2D hit = engine::Physics2D::Raycast({b.center.x, b.center.y + kWallRayRise},
                                                          dir, e + 0.1f, m_groundLayer);
    std::string tag = hit ? hit.collider->gameObject()->tag() : std::string();
    float vy = body->velocity().y;
    if (tag == GameConstant::TAG_GROUND || tag == GameConstant::TAG_OBJECT_BOX) {
        if (!m_isWall) {
            SetMaterial(1);
            // The ball clings to a face it cannot top; a jump that still reaches over a low
            // step carries it up and over instead of dying against the step's face.
            if (!RisesOver(b, dir, vy)) vy = 0.0f;
        }
        m_canJump = true;
    }
    m_readyReverse = !m_isGrounded && tag == GameConstant::TAG_GROUND;
    bool wasWall = m_isWall;
    m_isWall = !tag.empty();
    body->SetVelocity(
        {m_maxVelocity * static_cast<float>(move == 1 ? 1 : -1) + CarrierSpeedX(), vy});
    moveEvent.Raise(move, tag, gameObject());
    GameController::UpdateSmoothCamera(
        m_isWall ? GameConstant::CAMERA_SMOOTH_WALL : GameConstant::CAMERA_SMOOTH_MOVE,
        m_isWall && !wasWall);
}

bool CharacterController2D::RisesOver(const engine::Bounds2D& b, Vec2 dir, float vy) const {
    const engine::Rigidbody2D* body = m_rigidbody2D.get();
    const float g = body ? -engine::Physics2D::gravity().y * body->gravityScale() : 0.0f;
    if (vy <= 0.0f || g <= 0.0f) return false;
    // How far the centre still rises, as the fixed steps integrate it (a little short of the
    // exact parabola); once the centre is over the edge, the run pushes the ball onto it.
    const float rise = vy * vy / (2.0f * g) - 0.5f * vy * engine::Time::fixedDeltaTime();
    if (rise <= kWallRayRise) return false;  // the face the ray met is still ahead at the top
    return !engine::Physics2D::Raycast({b.center.x, b.center.y + rise}, dir, b.extents().x + 0.1f,
                                       m_groundLayer);
}

float CharacterController2D::CarrierSpeedX() const {
    // A platform the ball rides (its parent, by the ride rule) moves it along: the run is
    // relative to the platform, as a child's motion is to its parent's.
    engine::GameObject* parent = gameObject()->parent();
    engine::Rigidbody2D* carrier =
        parent ? parent->GetComponentInParent<engine::Rigidbody2D>() : nullptr;
    if (!carrier || carrier->bodyType() != engine::RigidbodyType2D::Kinematic) return 0.0f;
    return carrier->lastStepVelocity().x;
}

void CharacterController2D::Jump() {
    if (!m_canJump) return;
    if (m_readyReverse) m_direction = -m_direction;
    SetMaterial(0);
    m_canJump = false;
    m_isGrounded = false;
    m_canChangeMaterial = true;
    if (auto* body = m_rigidbody2D.get())
        body->SetVelocity({body->velocity().x, m_maxForceVelocityY});
    jumpEvent.Raise();
}

void CharacterController2D::Stop(bool isFinish) {
    engine::Rigidbody2D* body = m_rigidbody2D.get();
    if (isFinish) {
        if (body) body->SetVelocity({0.0f, body->velocity().y});
        StopMove();
        return;
    }
    m_stop = true;
    if (body) {
        body->SetSimulated(false);
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
    }
}

void CharacterController2D::StopMove() {
    m_stopMove = true;
    if (auto* body = m_rigidbody2D.get()) body->SetVelocity({0, 0});
}

void CharacterController2D::Resume() {
    m_stop = false;
    if (auto* body = m_rigidbody2D.get()) body->SetSimulated(true);
    // Back at its save point, the ball can no longer do what it could where it died (jump in
    // the air, turn off a wall): look at the ground here, so the first tap already jumps.
    m_canJump = m_readyReverse = m_isWall = false;
    CheckGrounded();
}

void CharacterController2D::OnReady() {
    if (!m_hasBoss) Run();
}

void CharacterController2D::OnPlayReady() {
    Run();
}

void CharacterController2D::Run() {
    m_stop = false;
    m_stopMove = false;
    // Held still, the motor made no ground check: look now, so a tap before the first physics
    // step already jumps.
    CheckGrounded();
}

void CharacterController2D::OnActiveBoss(bool) {
    m_hasBoss = true;
}

void CharacterController2D::AddSpringForce(Vec2 force) {
    if (auto* body = m_rigidbody2D.get()) {
        body->SetVelocity({body->velocity().x, 0.0f});
        body->AddForce(force);
    }
    jumpEvent.Raise();
}

void CharacterController2D::Lock() {
    m_jumpSub.reset();
}

void CharacterController2D::UnLock() {
    m_jumpSub.reset();
    m_jumpSub = InputController::jumpAction.Subscribe([this] { OnJump(); });
}

void CharacterController2D::FreezeX() {
    if (auto* body = m_rigidbody2D.get()) body->SetConstraints(true, false, true);
}

void CharacterController2D::UnFreezeX() {
    if (auto* body = m_rigidbody2D.get()) body->SetConstraints(false, false, true);
}

}  // namespace ballrun
