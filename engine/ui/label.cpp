#include "engine/ui/label.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/render/rich_text.h"
#include "engine/render/text_renderer.h"

namespace engine::ui {

std::string Label::ScaleSizeTags(const std::string& text, float scale) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // Only the digits of a "<size=" prefix change; whatever follows is copied, so a
        // malformed tag stays malformed and shows as text exactly as before.
        if (text[i] == '<' && i + 6 <= text.size()) {
            std::string head = text.substr(i, 6);
            std::transform(head.begin(), head.end(), head.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (head == "<size=") {
                size_t j = i + 6;
                const bool quoted = j < text.size() && (text[j] == '"' || text[j] == '\'');
                if (quoted) ++j;
                size_t k = j;
                while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])))
                    ++k;
                const long n = k > j && k - j < 9 ? std::stol(text.substr(j, k - j)) : 0;
                if (n >= 1 && n <= kMaxRichTextSize) {
                    const long scaled = std::clamp<long>(
                        std::lround(static_cast<double>(n) * scale), 1, kMaxRichTextSize);
                    out += text.substr(i, j - i);
                    out += std::to_string(scaled);
                    i = k;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

void Label::DrawGraphic(const GraphicContext& g) {
    if (m_text.empty() || !g.render || !g.render->text) return;
    const Color color = drawColor();
    if (!(color.a > 0.0f)) return;
    const float scale = g.scale > 1e-4f ? g.scale : 1.0f;

    TextStyle base;
    base.color = m_color.WithAlpha(1.0f);
    base.size = std::clamp(static_cast<int>(std::lround(m_fontSize * scale)), 1, kMaxRichTextSize);
    base.bold = m_bold;

    TextDrawDef def;
    def.box = {0.0f, 0.0f, g.width * scale, g.height * scale};
    const int a = std::clamp(static_cast<int>(m_alignment), 0, 8);
    def.align =
        a % 3 == 0 ? TextAlign::kLeft : (a % 3 == 1 ? TextAlign::kCenter : TextAlign::kRight);
    def.valign =
        a / 3 == 0 ? TextVAlign::kTop : (a / 3 == 1 ? TextVAlign::kMiddle : TextVAlign::kBottom);
    def.wrap = m_wrap && def.box.w > 0.0f;
    def.line_spacing = m_lineSpacing;
    def.tint = tint().WithAlpha(tint().a * m_color.a);

    // Laid out in target pixels, then mapped through the box so rotation and scale apply.
    const Transform2D model = g.model * Transform2D::Scale(1.0f / scale, 1.0f / scale);
    const bool scaled = std::fabs(scale - 1.0f) > 1e-4f;
    const std::string scaledText = scaled ? ScaleSizeTags(m_text, scale) : std::string();
    TextRenderer& text = *g.render->text;
    const TextLayout& layout = m_layout.Get(text, scaled ? scaledText : m_text, base, def);
    text.DrawLayout(*g.list, layout, def.tint, model);
}

}  // namespace engine::ui
