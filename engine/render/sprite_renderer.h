#pragma once
// A textured quad in the world: a region of a texture named in the TextureStore, tinted,
// optionally mirrored, `size` world units large around `pivot`.
//
// Textures are found by name: one already in the render system's TextureStore (code may add
// decoded images under a name), else the PNG resource "textures/NAME.png" (bundles first, then
// loose resources), loaded once. An empty name draws a plain `color` rectangle; a name that
// resolves to nothing draws nothing and is logged once per renderer.
//
// Draw modes: Simple stretches the region over the quad. Sliced keeps the `border` (texels
// of the region: left, top, right, bottom) at `border / pixelsPerUnit` world units while the
// middle stretches, for panels and platforms of any length.
//
// Units: `size` in the object's local units (world units, y up), so object scale multiplies
// it; `pivot` 0..1 with (0, 0) the bottom-left corner of the quad at the object's origin;
// `region` in texels with (0, 0) the texture's top-left and w or h 0 meaning the whole
// texture. Draw runs in the render phase only (renderer.h).

#include <string>

#include "engine/core/vec2.h"
#include "engine/render/color.h"
#include "engine/render/draw_list.h"
#include "engine/render/rect_f.h"
#include "engine/render/renderer.h"

namespace engine {

enum class SpriteDrawMode { Simple = 0, Sliced = 1 };

class SpriteRenderer : public Renderer {
  public:
    std::string sprite;  // texture name
    RectF region;        // texels; empty = the whole texture
    Color color;
    bool flipX = false;
    bool flipY = false;
    Vec2 size{1.0f, 1.0f};
    Vec2 pivot{0.5f, 0.5f};
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    NineSliceDef::Edges border;    // texels of the region
    float pixelsPerUnit = 100.0f;  // texels per world unit of the sliced borders
    bool fillCenter = true;

    void Draw(const RenderContext& context) override;
    bool WorldBounds(RectF* out) override;

  private:
    TextureId Resolve(const RenderContext& context);

    TextureId m_texture = kNoTexture;
    std::string m_resolvedName;
    bool m_warned = false;
};

}  // namespace engine
