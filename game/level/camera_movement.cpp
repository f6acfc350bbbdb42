#include "game/level/camera_movement.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/tweens.h"
#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "game/core/game_constant.h"
#include "game/level/background_parallax.h"
#include "game/level/game_controller.h"

namespace ballrun {

namespace {

// Critically damped spring (the usual game-engine smooth-damp), no speed limit; it never
// overshoots the goal.
engine::Vec3 SmoothDamp(engine::Vec3 current, engine::Vec3 goal, engine::Vec3& velocity,
                        float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    engine::Vec3 change = current - goal;
    engine::Vec3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * e;
    engine::Vec3 out = goal + (change + temp) * e;
    engine::Vec3 toGoal = goal - current;
    engine::Vec3 past = out - goal;
    if (toGoal.x * past.x + toGoal.y * past.y + toGoal.z * past.z > 0.0f) {
        out = goal;
        velocity = {};
    }
    return out;
}

}  // namespace

void CameraMovement::Reflect(engine::ComponentType<CameraMovement>& t) {
    t.Field("m_borderLayerMask", &CameraMovement::m_borderLayerMask)
        .Field("m_background", &CameraMovement::m_background)
        .Field("m_camera", &CameraMovement::m_camera);
}

void CameraMovement::Awake() {
    if (!m_camera) m_camera = gameObject()->GetComponent<engine::Camera>();
    m_stop = false;
    m_lockMinX = m_lockMinY = -kOpen;
    m_lockMaxX = m_lockMaxY = kOpen;
    m_baseSize = size();
    m_zAxis = gameObject()->z();
    m_smoothTime = m_fakeSmoothTime = GameConstant::CAMERA_SMOOTH_MOVE;
    m_restRotation = gameObject()->localRotation();

    m_subs += GameController::finishEvent.Subscribe([this](engine::Vec2 p) { OnFinish(p); });
    m_subs +=
        GameController::updateTargetYCameraEvent.Subscribe([this](float y) { OnUpdateTargetY(y); });
    m_subs += GameController::updateTargetCameraEvent.Subscribe(
        [this](engine::Vec3 target, int direction) { OnUpdateTarget(target, direction); });
    m_subs += GameController::updateSmoothCameraEvent.Subscribe(
        [this](float value, bool force) { OnUpdateSmooth(value, force); });
    m_subs += GameController::zoomCameraEvent.Subscribe(
        [this](float ratio, float time) { OnZoom(ratio, time); });
    m_subs += GameController::shakeCameraEvent.Subscribe([this] { OnShake(); });
}

void CameraMovement::Start() {
    m_parallax.clear();
    if (!m_background) return;
    float ratio = size() / GameConstant::CAMERA_SIZE_DESIGN;
    for (BackgroundParallax* layer : m_background->GetComponentsInChildren<BackgroundParallax>()) {
        if (!layer->m_camera) layer->m_camera = gameObject();
        layer->Init();
        layer->UpdateWidth(ratio);
        m_parallax.emplace_back(layer);
    }
}

void CameraMovement::OnDestroy() {
    m_subs.clear();
    m_tweener.Kill();
    engine::Tweens::Kill(this);
    engine::Tweens::Kill(gameObject());
}

float CameraMovement::size() const {
    return m_camera ? m_camera->orthographicSize : GameConstant::CAMERA_SIZE_DESIGN;
}

void CameraMovement::SetSize(float value) {
    if (m_camera) m_camera->orthographicSize = value;
}

void CameraMovement::OnFinish(engine::Vec2 point) {
    m_finishPoint = point;
    m_stop = true;
}

void CameraMovement::OnUpdateTargetY(float y) {
    m_targetY = y;
}

void CameraMovement::OnUpdateTarget(engine::Vec3 target, int direction) {
    if (m_target) {
        target.x += static_cast<float>(direction) * GameConstant::CAMERA_OFFSET_X *
                    (size() / GameConstant::CAMERA_SIZE_DESIGN);
    } else {
        // The first report puts the camera on the ball at once: no glide in from the scene's
        // placeholder position.
        gameObject()->SetPosition({target.x, target.y});
    }
    m_target = target;
}

void CameraMovement::StopSmoothTimer() {
    if (m_smoothTimer) StopRoutine(*m_smoothTimer);
    m_smoothTimer.reset();
}

engine::Routine CameraMovement::DelaySmooth() {
    co_await engine::WaitSeconds(0.5f);
    m_smoothTime = m_fakeSmoothTime;
    m_smoothTimer.reset();
}

void CameraMovement::OnUpdateSmooth(float value, bool forceUpdate) {
    if (forceUpdate) {
        StopSmoothTimer();
        m_smoothTime = value;
        return;
    }
    if (value != m_smoothTime) {
        // Only a running wait is a change on its way: a forced stiffening stops the wait but
        // leaves its value, which must then be waited for anew, or the camera stays stiff.
        if (value == m_fakeSmoothTime && m_smoothTimer) return;
        m_fakeSmoothTime = value;
        StopSmoothTimer();
        // The id is stored before the routine can finish: a 0.5 s wait never ends at once.
        m_smoothTimer = StartRoutine(DelaySmooth());
    } else {
        StopSmoothTimer();
        m_fakeSmoothTime = m_smoothTime;
    }
}

void CameraMovement::OnZoom(float ratio, float time) {
    m_tweener.Kill();
    m_tweener = engine::Tweens::Float(size(), m_baseSize * ratio, time, [this](float v) {
                    SetSize(v);
                    for (auto& layer : m_parallax)
                        if (layer) layer->UpdateWidth(v / GameConstant::CAMERA_SIZE_DESIGN);
                }).SetTarget(this);
}

void CameraMovement::OnShake() {
    if (m_shakes == 0) m_restRotation = gameObject()->localRotation();
    ++m_shakes;
    engine::Handle<CameraMovement> self(this);
    engine::Tweens::ShakeRotation(gameObject(), 0.2f, 1.0f, 30, 1.0f, true).OnKill([self] {
        // Overlapping shakes each end on the angle they started from, which for the later
        // ones is mid-swing; the last one to end puts the camera back upright.
        if (self && --self->m_shakes == 0)
            self->gameObject()->SetLocalRotation(self->m_restRotation);
    });
}

void CameraMovement::UpdateLocks(float sz, float aspect) {
    engine::Vec2 from = gameObject()->position();
    uint32_t mask = m_borderLayerMask;
    auto cast = [&](engine::Vec2 dir) {
        return engine::Physics2D::Raycast(from, dir, engine::Physics2D::kMaxDistance, mask);
    };
    auto down = cast({0, -1});
    m_lockMinY = down ? down.point.y + sz : -kOpen;
    auto left = cast({-1, 0});
    m_lockMinX = left ? left.point.x + sz * aspect : -kOpen;
    auto up = cast({0, 1});
    m_lockMaxY = up ? up.point.y - sz : kOpen;
    auto right = cast({1, 0});
    m_lockMaxX = right ? right.point.x - sz * aspect : kOpen;
}

void CameraMovement::LateUpdate() {
    if (!m_target) return;
    float sz = size();
    float aspect = engine::Camera::aspect();
    engine::Vec2 point = m_stop ? m_finishPoint : engine::Vec2{m_target->x, m_target->y};

    UpdateLocks(sz, aspect);

    if (point.y < m_targetY || point.y - m_targetY >= kClimbThreshold) m_targetY = point.y;

    float goalY = m_targetY + kAboveGround;
    if (goalY > m_lockMaxY)
        goalY = m_lockMaxY;
    else if (goalY < m_lockMinY)
        goalY = m_lockMinY;

    float goalX = point.x;
    if (goalX < m_lockMinX)
        goalX = m_lockMinX;
    else if (goalX > m_lockMaxX)
        goalX = m_lockMaxX;

    float dt = engine::Time::deltaTime();
    if (dt > 0.0f) {
        engine::Vec2 p = gameObject()->position();
        // A zoomed-out camera glides more slowly, so the wider view does not swim.
        float smooth = (m_baseSize > 0.0f ? sz / m_baseSize : 1.0f) * m_smoothTime;
        engine::Vec3 next =
            SmoothDamp({p.x, p.y, m_zAxis}, {goalX, goalY, m_zAxis}, velocity, smooth, dt);
        gameObject()->SetPosition({next.x, next.y});
    }

    for (auto& layer : m_parallax)
        if (layer) layer->Execute();
}

}  // namespace ballrun
