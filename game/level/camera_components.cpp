#include "game/level/camera_components.h"

#include "engine/content/component_registry.h"
#include "game/level/background_parallax.h"
#include "game/level/camera_border.h"
#include "game/level/camera_movement.h"
#include "game/objects/object_zoom_camera.h"

namespace ballrun {

void RegisterCameraComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Add<CameraMovement>("CameraMovement");
    ComponentRegistry::Add<BackgroundParallax>("BackgroundParallax");
    ComponentRegistry::Add<ObjectZoomCamera>("ObjectZoomCamera");
    ComponentRegistry::Add<CameraBorder>("CameraBorder");
}

}  // namespace ballrun
