/*
 * Builds each engine system from one def and hands it to the engine, which takes ownership, so the
 * pointers kept here are only borrowed. Input is wired to the renderer and to the UI event system
 * while the list is put together.
 */
#include "app/ballrun/game_systems.h"

#include <memory>

#include "engine/anim/tween_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/platform_system.h"
#include "engine/render/render_system.h"
#include "engine/ui/event_system.h"

namespace ballrun {

engine::InputSystem* AddGameSystems(engine::Engine& eng, const GameSystemsDef& def) {
    eng.AddSystem(std::make_unique<engine::platform::PlatformSystem>());
    engine::RenderSystemDef render;
    render.output = def.headless ? engine::RenderOutput::None : engine::RenderOutput::Window;
    render.window.window_width = def.windowWidth;
    render.window.window_height = def.windowHeight;
    render.window.msaa_samples = def.msaa;
    auto renderSystem = std::make_unique<engine::RenderSystem>(render);
    // Taken before the unique_ptr is moved into the engine below; the object stays where it is, so
    // the lambdas can keep this pointer.
    engine::RenderSystem* renderer = renderSystem.get();
    engine::InputSystemDef input;
    // Presses are measured in the render target's size, not the window's, hence the two
    // conversions below.
    input.targetWidth = render.width;
    input.targetHeight = render.height;
    input.pollSdl = !def.headless;
    if (!def.headless) {
        input.windowToTarget = [renderer](float x, float y) {
            return renderer->WindowToTarget(x, y);
        };
        input.normalizedToTarget = [renderer](float x, float y) {
            return renderer->NormalizedToTarget(x, y);
        };
    }
    auto* inputSystem = eng.AddSystem(std::make_unique<engine::InputSystem>(input));
    auto* events = eng.AddSystem(std::make_unique<engine::ui::EventSystem>());
    inputSystem->SetEventSystem(events);
    eng.AddSystem(std::make_unique<engine::PhysicsSystem>());
    eng.AddSystem(std::make_unique<engine::TweenManager>());
    engine::AudioSystemDef audio;
    audio.headless = def.headless;
    eng.AddSystem(std::make_unique<engine::AudioSystem>(audio));
    // Added last, so a frame is drawn after input, UI, physics and tweens have run.
    eng.AddSystem(std::move(renderSystem));
    return inputSystem;
}

}  // namespace ballrun
