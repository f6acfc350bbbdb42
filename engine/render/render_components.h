#pragma once

namespace engine {

// Registers Camera, SpriteRenderer, SpriteMask, ShapeRenderer and TextMeshRenderer with the
// component registry under those names, with the content fields of docs/scene-components.md. Call
// once at start-up (again is harmless), before any content is built. Main thread only.
void RegisterRenderComponents();

}  // namespace engine
