#include "app/content_tool/avatar_painter.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/content/parse_json.h"
#include "engine/core/file_io.h"
#include "engine/render/draw_list.h"
#include "engine/render/png_io.h"
#include "engine/render/software_backend.h"

namespace ballrun::tools {
namespace {

struct Palette {
    engine::Color body = engine::Color::FromHexOr("#F7C531", {});
    engine::Color shade = engine::Color::FromHexOr("#D9952B", {});
    engine::Color cheek = engine::Color::FromHexOr("#FF8C8C", {});
    std::string pattern;  // "", "stripes", "dots", "band"
    engine::Color pattern_color = engine::Color::FromHexOr("#FFFFFF", {});
};

Palette LoadPalette(const std::filesystem::path& dir, int skin, std::string* error) {
    Palette p;
    std::string text, readError;
    // A missing palette paints the default look.
    if (!engine::ReadSmallFile(dir / "skins/skins.json", text, readError)) return p;
    auto doc = engine::ParseJson(text);
    if (doc.is_discarded() || !doc.contains("skins") || !doc["skins"].is_array()) {
        *error = "skins/skins.json is not a skin palette";
        return p;
    }
    for (auto& e : doc["skins"]) {
        if (!e.is_object() || e.value("skin", -1) != skin) continue;
        auto color = [&](const char* key, engine::Color fallback) {
            return e.contains(key) && e[key].is_string()
                       ? engine::Color::FromHexOr(e[key].get<std::string>(), fallback)
                       : fallback;
        };
        p.body = color("body", p.body);
        p.shade = color("shade", p.shade);
        p.cheek = color("cheek", p.cheek);
        p.pattern = e.value("pattern", std::string());
        p.pattern_color = color("pattern_color", p.pattern_color);
    }
    return p;
}

}  // namespace

std::vector<uint8_t> PaintAvatar(const std::filesystem::path& contentDir, int skin,
                                 std::string* error) {
    std::string paletteError;
    Palette p = LoadPalette(contentDir, skin, &paletteError);
    if (!paletteError.empty()) {
        *error = paletteError;
        return {};
    }
    constexpr int kSize = 128;
    engine::DrawList list;
    const engine::Point2 c{64.0f, 66.0f};
    list.FillCircle(c, 56.0f, p.shade);
    list.FillCircle({c.x - 4.0f, c.y - 5.0f}, 51.0f, p.body);
    if (p.pattern == "stripes") {
        for (int i = -1; i <= 1; ++i)
            list.Line({c.x - 44.0f, c.y + 30.0f * static_cast<float>(i) - 10.0f},
                      {c.x + 44.0f, c.y + 30.0f * static_cast<float>(i) + 10.0f}, 8.0f,
                      p.pattern_color.WithAlpha(0.8f));
    } else if (p.pattern == "dots") {
        const engine::Point2 dots[] = {{-30, 28}, {28, 32}, {0, 42}, {-40, -8}, {40, -4}};
        for (auto d : dots)
            list.FillCircle({c.x + d.x, c.y + d.y}, 6.0f, p.pattern_color);
    } else if (p.pattern == "band") {
        // The band is the circle's slice between two rows, so it never pokes past the outline.
        const engine::Point2 body{c.x - 4.0f, c.y - 5.0f};
        const float r = 51.0f, top = -37.0f, bottom = -25.0f;
        std::vector<engine::Point2> band;
        for (float dy : {top, bottom, bottom, top}) {
            const float half = std::sqrt(r * r - dy * dy);
            const bool right = band.size() >= 2;
            band.push_back({body.x + (right ? half : -half), body.y + dy});
        }
        list.FillPolygon(band, p.pattern_color);
    }
    // Eyes, looking ahead in the running direction.
    for (float dx : {-18.0f, 14.0f}) {
        list.FillEllipse({c.x + dx, c.y - 10.0f}, 10.0f, 13.0f, engine::Color::White());
        list.FillCircle({c.x + dx + 3.0f, c.y - 8.0f}, 5.5f,
                        engine::Color::FromHexOr("#1E1E2A", {}));
        list.FillCircle({c.x + dx + 5.0f, c.y - 11.0f}, 2.0f, engine::Color::White());
    }
    list.FillEllipse({c.x - 32.0f, c.y + 12.0f}, 7.0f, 4.0f, p.cheek.WithAlpha(0.7f));
    list.FillEllipse({c.x + 28.0f, c.y + 12.0f}, 7.0f, 4.0f, p.cheek.WithAlpha(0.7f));
    const engine::Point2 smile[] = {
        {c.x - 12.0f, c.y + 14.0f}, {c.x - 2.0f, c.y + 22.0f}, {c.x + 10.0f, c.y + 14.0f}};
    engine::StrokeDef stroke;
    stroke.width = 4.0f;
    stroke.cap = engine::LineCap::kRound;
    stroke.join = engine::LineJoin::kRound;
    list.StrokePolyline(smile, stroke, engine::Color::FromHexOr("#1E1E2A", {}));

    engine::SoftwareBackend backend;
    backend.BeginFrame(kSize, kSize, engine::Color::Transparent());
    backend.Submit(list);
    backend.EndFrame();
    return engine::EncodePng(backend.frame(), error);
}

}  // namespace ballrun::tools
