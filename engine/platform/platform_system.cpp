#include "engine/platform/platform_system.h"

#include "engine/core/time.h"
#include "engine/platform/ads_sdk.h"
#include "engine/platform/input_system.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/services.h"

namespace engine::platform {

PlatformSystem::PlatformSystem()
    : m_pauseSub(InputSystem::applicationPauseEvent.Subscribe(
          [](bool paused) { Services::Get().platform->SetPaused(paused); })) {}

void PlatformSystem::BeginFrame() {
    Services::Get().ads->Tick(static_cast<double>(Time::unscaledDeltaTime()));
}

}  // namespace engine::platform
