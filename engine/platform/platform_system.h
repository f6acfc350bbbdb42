#pragma once
// PlatformSystem: drives the installed ads SDK from the frame loop, so simulated ads count
// down and their callbacks arrive without game code pumping them:
//
//   engine.AddSystem(std::make_unique<engine::platform::PlatformSystem>());
//
// Each frame, in BeginFrame (after worker results were delivered, before any Update), it
// calls Services::Get().ads->Tick with the unscaled frame time: ads play on while game time
// is stopped, and a headless run advances them by the fixed frame time.
//
// It also hands the application's pause and resume (InputSystem::applicationPauseEvent:
// focus, background) to the installed PlatformServices, whose pauseEvent the game follows.

#include "engine/core/engine_system.h"
#include "engine/core/event.h"

namespace engine::platform {

class PlatformSystem final : public EngineSystem {
  public:
    PlatformSystem();
    void BeginFrame() override;

  private:
    Subscription m_pauseSub;
};

}  // namespace engine::platform
