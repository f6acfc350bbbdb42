#include "engine/render/text_mesh_renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/object_transform.h"
#include "engine/render/rich_text.h"

namespace engine {

void TextMeshRenderer::Draw(const RenderContext& context) {
    if (!context.list || !context.text || !gameObject() || text.empty()) return;
    if (!(fontSize > 0.0f)) return;
    const int raster = std::clamp(rasterSize, 4, kMaxRichTextSize);
    // World units per raster pixel.
    const float k = fontSize / static_cast<float>(raster);

    TextDrawDef def;
    if (boxWidth > 0.0f) {
        const float w = boxWidth / k;
        def.box = {-w * 0.5f, 0.0f, w, 0.0f};
    }
    def.align = alignment;
    def.valign = verticalAlignment;
    def.wrap = wrap;
    def.line_spacing = lineSpacing;
    TextStyle base;
    base.size = raster;
    base.bold = bold;
    const TextLayout& layout = m_layout.Get(*context.text, text, base, def);
    const RectF& b = layout.bounds;
    m_bounds = {b.x * k, -b.Bottom() * k, b.w * k, b.h * k};
    // Layout runs in y-down pixels; flip and scale them into the object's y-up units.
    const Transform2D model = ObjectToWorld(*gameObject()) * Transform2D::Scale(k, -k);
    context.text->DrawLayout(*context.list, layout, color, model);
}

}  // namespace engine
