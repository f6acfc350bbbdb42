#pragma once
// The engine systems the game runs on, in the order they run, as the game and the level
// benchmark both boot it.

#include "engine/core/engine.h"
#include "engine/platform/input_system.h"
#include "engine/render/sdl_backend.h"

namespace ballrun {

struct GameSystemsDef {
    bool headless = true;  // no window, no sound device, no pixels presented
    int windowWidth = 1280;
    int windowHeight = 720;
    int msaa = engine::SdlBackendDef{}.msaa_samples;  // samples per pixel in the window
};

// Returns the input system, for recording and replaying.
engine::InputSystem* AddGameSystems(engine::Engine& eng, const GameSystemsDef& def);

}  // namespace ballrun
