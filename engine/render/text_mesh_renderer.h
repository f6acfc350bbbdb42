#pragma once
// Text in the world (signs, floating labels), with the rich-text subset of rich_text.h.
//
// Units: `fontSize` is the height of one line of base-size text in world units (object
// scale multiplies it). Glyphs are rasterised at `rasterSize` pixels and scaled, so the text
// looks the same at every zoom and the text cache does not churn while the camera zooms;
// `<size=N>` tags are in those raster pixels (N = rasterSize is the base size, 2 × rasterSize
// twice as large). `boxWidth` (world units, 0 = none) is the width the text aligns and, with
// `wrap`, breaks inside; the box is centred on the object. Without a box, left alignment
// starts at the object, right alignment ends there, centre centres on it; vertically the
// block hangs below the object (Top), centres on it (Middle) or stands on it (Bottom).
//
// Drawing needs the render system's TextRenderer (RenderContext::text); without fonts the
// label draws nothing (TextRenderer::error() says why). The layout is kept while the text
// and its settings stay the same. Draw runs in the render phase only (renderer.h).

#include <string>

#include "engine/render/color.h"
#include "engine/render/renderer.h"
#include "engine/render/text_layout_cache.h"
#include "engine/render/text_renderer.h"

namespace engine {

class TextMeshRenderer : public Renderer {
  public:
    std::string text;
    float fontSize = 1.0f;  // world units per line
    int rasterSize = 64;    // pixels
    Color color;
    bool bold = false;
    TextAlign alignment = TextAlign::kCenter;
    TextVAlign verticalAlignment = TextVAlign::kMiddle;
    float boxWidth = 0.0f;
    bool wrap = false;
    float lineSpacing = 1.0f;

    void Draw(const RenderContext& context) override;
    // The laid-out block in world units of the object's local space (y up); empty before the
    // first Draw.
    RectF localBounds() const { return m_bounds; }

  private:
    TextLayoutCache m_layout;
    RectF m_bounds;
};

}  // namespace engine
