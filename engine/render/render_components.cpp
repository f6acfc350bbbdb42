#include "engine/render/render_components.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/content/component_registry.h"
#include "engine/render/camera.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh_renderer.h"

namespace engine {
namespace {

using nlohmann::json;

// An enum written as one of its names or as its integer value.
template <class E>
bool ReadNamed(const json& v, E& out, std::initializer_list<std::pair<const char*, E>> names,
               std::string* error) {
    if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        for (auto& [name, value] : names)
            if (static_cast<int64_t>(value) == i) return out = value, true;
    } else if (v.is_string()) {
        for (auto& [name, value] : names)
            if (v.get<std::string>() == name) return out = value, true;
    }
    std::string list;
    for (auto& [name, value] : names)
        list += (list.empty() ? "" : ", ") + std::string(name);
    *error = "expected one of " + list;
    return false;
}

// Four numbers [a, b, c, d].
bool ReadFour(const json& v, float (&out)[4], std::string* error) {
    if (!v.is_array() || v.size() != 4) return *error = "expected [a, b, c, d]", false;
    for (size_t i = 0; i < 4; ++i) {
        if (!v[i].is_number()) return *error = "expected [a, b, c, d]", false;
        out[i] = v[i].get<float>();
    }
    return true;
}

template <class T>
void SortingFields(ComponentType<T>& t) {
    t.Field("m_sortingLayer", &Renderer::sortingLayer)
        .Field("m_sortingOrder", &Renderer::sortingOrder)
        .Field("m_maskInteraction", &Renderer::maskInteraction);
}

}  // namespace

void RegisterRenderComponents() {
    ComponentRegistry::Add<Camera>("Camera")
        .Field("m_orthographicSize", &Camera::orthographicSize)
        .Field("m_backgroundColor", &Camera::backgroundColor);

    auto sprite = ComponentRegistry::Add<SpriteRenderer>("SpriteRenderer");
    SortingFields(sprite);
    sprite.Field("m_sprite", &SpriteRenderer::sprite)
        .Field("m_color", &SpriteRenderer::color)
        .Field("m_flipX", &SpriteRenderer::flipX)
        .Field("m_flipY", &SpriteRenderer::flipY)
        .Field("m_size", &SpriteRenderer::size)
        .Field("m_pivot", &SpriteRenderer::pivot)
        .Field("m_pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .Field("m_fillCenter", &SpriteRenderer::fillCenter)
        .Custom("m_region",
                [](SpriteRenderer& s, const json& v, const FieldContext&, std::string* e) {
                    float f[4];
                    if (!ReadFour(v, f, e)) return false;
                    s.region = {f[0], f[1], f[2], f[3]};
                    return true;
                })
        .Custom("m_border",
                [](SpriteRenderer& s, const json& v, const FieldContext&, std::string* e) {
                    float f[4];
                    if (!ReadFour(v, f, e)) return false;
                    s.border = {f[0], f[1], f[2], f[3]};
                    return true;
                })
        .Custom("m_drawMode", [](SpriteRenderer& s, const json& v, const FieldContext&,
                                 std::string* e) {
            return ReadNamed(
                v, s.drawMode,
                {{"simple", SpriteDrawMode::Simple}, {"sliced", SpriteDrawMode::Sliced}}, e);
        });

    ComponentRegistry::Add<SpriteMask>("SpriteMask")
        .Field("m_size", &SpriteMask::size)
        .Field("m_offset", &SpriteMask::offset);

    auto shape = ComponentRegistry::Add<ShapeRenderer>("ShapeRenderer");
    SortingFields(shape);
    shape.Field("m_offset", &ShapeRenderer::offset)
        .Field("m_size", &ShapeRenderer::size)
        .Field("m_radius", &ShapeRenderer::radius)
        .Field("m_innerRadius", &ShapeRenderer::innerRadius)
        .Field("m_cornerRadius", &ShapeRenderer::cornerRadius)
        .Field("m_startAngle", &ShapeRenderer::startAngle)
        .Field("m_sweepAngle", &ShapeRenderer::sweepAngle)
        .Field("m_points", &ShapeRenderer::points)
        .Field("m_closed", &ShapeRenderer::closed)
        .Field("m_lineWidth", &ShapeRenderer::lineWidth)
        .Field("m_color", &ShapeRenderer::color)
        .Field("m_outlineColor", &ShapeRenderer::outlineColor)
        .Field("m_outlineWidth", &ShapeRenderer::outlineWidth)
        .Custom("m_shape",
                [](ShapeRenderer& s, const json& v, const FieldContext&, std::string* e) {
                    if (v.is_string()) {
                        if (ParseShapeKind(v.get<std::string>(), &s.shape)) return true;
                        *e = "unknown shape '" + v.get<std::string>() +
                             "' (rect, roundrect, circle, ellipse, polygon, line, ring, arc)";
                        return false;
                    }
                    return ReadNamed(v, s.shape,
                                     {{"rect", ShapeKind::Rect},
                                      {"roundrect", ShapeKind::RoundedRect},
                                      {"circle", ShapeKind::Circle},
                                      {"ellipse", ShapeKind::Ellipse},
                                      {"polygon", ShapeKind::Polygon},
                                      {"line", ShapeKind::Line},
                                      {"ring", ShapeKind::Ring},
                                      {"arc", ShapeKind::Arc}},
                                     e);
                })
        .Custom("m_lineCap",
                [](ShapeRenderer& s, const json& v, const FieldContext&, std::string* e) {
                    return ReadNamed(v, s.lineCap,
                                     {{"butt", LineCap::kButt},
                                      {"round", LineCap::kRound},
                                      {"square", LineCap::kSquare}},
                                     e);
                });

    auto text = ComponentRegistry::Add<TextMeshRenderer>("TextMeshRenderer");
    SortingFields(text);
    text.Field("m_text", &TextMeshRenderer::text)
        .Field("m_fontSize", &TextMeshRenderer::fontSize)
        .Field("m_rasterSize", &TextMeshRenderer::rasterSize)
        .Field("m_color", &TextMeshRenderer::color)
        .Field("m_bold", &TextMeshRenderer::bold)
        .Field("m_boxWidth", &TextMeshRenderer::boxWidth)
        .Field("m_wrap", &TextMeshRenderer::wrap)
        .Field("m_lineSpacing", &TextMeshRenderer::lineSpacing)
        .Custom("m_alignment",
                [](TextMeshRenderer& t, const json& v, const FieldContext&, std::string* e) {
                    return ReadNamed(v, t.alignment,
                                     {{"left", TextAlign::kLeft},
                                      {"center", TextAlign::kCenter},
                                      {"right", TextAlign::kRight}},
                                     e);
                })
        .Custom("m_verticalAlignment",
                [](TextMeshRenderer& t, const json& v, const FieldContext&, std::string* e) {
                    return ReadNamed(v, t.verticalAlignment,
                                     {{"top", TextVAlign::kTop},
                                      {"middle", TextVAlign::kMiddle},
                                      {"bottom", TextVAlign::kBottom}},
                                     e);
                });
}

}  // namespace engine
