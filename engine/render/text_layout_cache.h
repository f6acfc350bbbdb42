#pragma once
// One text's layout, kept while everything TextRenderer::Layout reads stays the same: laying
// out measures every word with the font, which text drawn unchanged every frame need not
// repeat. The tint of TextDrawDef is applied when drawing, so it is not part of the key.

#include <string>
#include <string_view>

#include "engine/render/text_renderer.h"

namespace engine {

class TextLayoutCache {
  public:
    // The layout of `richText` with `base` and `def`, laid out again only when one of them
    // or the renderer differs from the last call's.
    const TextLayout& Get(TextRenderer& renderer, std::string_view richText, const TextStyle& base,
                          const TextDrawDef& def) {
        Settings settings{base,     def.box,          def.align, def.valign,
                          def.wrap, def.line_spacing, &renderer};
        if (!m_have || !(settings == m_settings) || richText != m_text) {
            m_layout = renderer.Layout(richText, base, def);
            m_text = richText;
            m_settings = settings;
            m_have = true;
        }
        return m_layout;
    }

  private:
    struct Settings {
        TextStyle base;
        RectF box;
        TextAlign align = TextAlign::kLeft;
        TextVAlign valign = TextVAlign::kTop;
        bool wrap = false;
        float lineSpacing = 1.0f;
        TextRenderer* renderer = nullptr;
        bool operator==(const Settings&) const = default;
    };
    bool m_have = false;
    std::string m_text;
    Settings m_settings;
    TextLayout m_layout;
};

}  // namespace engine
