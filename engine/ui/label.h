#pragma once
// Interface text with the rich-text subset of engine/render/rich_text.h (<color>, <size>,
// <b>), drawn through the render context's TextRenderer.
//
// m_fontSize and <size=N> are canvas units: text renders at that size × the canvas scale
// factor in target pixels, so it stays crisp on any target. The text is aligned in the
// object's rect (m_alignment: 0 upper-left … 8 lower-right, row by row) and wraps at spaces
// to the rect's width when m_wrap. m_color colours the text that has no <color> of its own;
// its alpha (and the control tint) fades the whole label. The layout is kept while the text
// and everything it is laid out with stay the same.

#include <string>

#include "engine/render/text_layout_cache.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Label : public Graphic {
  public:
    std::string m_text;
    float m_fontSize = 36.0f;
    bool m_bold = false;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_wrap = true;
    float m_lineSpacing = 1.0f;

    const std::string& text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }

    void DrawGraphic(const GraphicContext& context) override;

    // `text` with every <size=N> value multiplied by `scale` (kept within the sizes the
    // renderer takes), so tag sizes follow the canvas scale like the base size does.
    static std::string ScaleSizeTags(const std::string& text, float scale);

  private:
    TextLayoutCache m_layout;
};

}  // namespace engine::ui
