#include "game/objects/object_zoom_camera.h"

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "game/core/game_constant.h"
#include "game/level/game_controller.h"

namespace ballrun {

namespace {
bool IsBall(const engine::Collider2D* other) {
    return other && other->gameObject()->CompareTag(GameConstant::TAG_PLAYER);
}
}  // namespace

void ObjectZoomCamera::Reflect(engine::ComponentType<ObjectZoomCamera>& t) {
    t.Field("m_ratio", &ObjectZoomCamera::m_ratio)
        .Field("m_time", &ObjectZoomCamera::m_time)
        .Field("m_size", &ObjectZoomCamera::m_size);
}

void ObjectZoomCamera::Awake() {
    if (gameObject()->GetComponent<engine::Collider2D>()) return;  // content brought its own
    AddTrigger(*gameObject());
}

void ObjectZoomCamera::OnTriggerEnter2D(engine::Collider2D* other) {
    if (IsBall(other)) GameController::ZoomCamera(m_ratio, m_time);
}

void ObjectZoomCamera::OnTriggerExit2D(engine::Collider2D* other) {
    if (IsBall(other)) GameController::ZoomCamera(1.0f, m_time);
}

}  // namespace ballrun
