#include "app/content_tool/icon_painter.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_drawer.h"
#include "engine/anim/skeleton_pose.h"
#include "engine/content/parse_json.h"
#include "engine/core/file_io.h"
#include "engine/render/draw_list.h"
#include "engine/render/png_io.h"
#include "engine/render/software_backend.h"

namespace ballrun::tools {

namespace {

constexpr int kMaxSide = 1024;

bool ReadPair(const nlohmann::json& doc, const char* key, float* a, float* b) {
    if (!doc.contains(key)) return true;
    const auto& v = doc[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    *a = v[0].get<float>();
    *b = v[1].get<float>();
    return true;
}

}  // namespace

std::vector<uint8_t> PaintIcon(const std::filesystem::path& contentDir, const std::string& recipe,
                               std::string* error) {
    const nlohmann::json doc = engine::ParseJson(recipe);
    if (!doc.is_object()) {
        *error = "not a JSON object";
        return {};
    }
    const std::string name = doc.value("skeleton", std::string());
    if (name.empty() || name.find_first_of("/\\.") != std::string::npos) {
        *error = "field 'skeleton': a skeleton name from content/skeletons is needed";
        return {};
    }
    float w = 64.0f, h = 64.0f;
    if (!ReadPair(doc, "size", &w, &h) || w < 1.0f || h < 1.0f || w > kMaxSide || h > kMaxSide) {
        *error = "field 'size': two whole numbers from 1 to 1024";
        return {};
    }
    float ox = 0.5f, oy = 0.5f;
    if (!ReadPair(doc, "origin", &ox, &oy)) {
        *error = "field 'origin': two numbers";
        return {};
    }
    const float ppu = doc.value("pixelsPerUnit", std::min(w, h));

    std::string text, readError;
    if (!engine::ReadSmallFile(contentDir / "skeletons" / (name + ".json"), text, readError)) {
        *error = "skeleton '" + name + "' not found";
        return {};
    }
    engine::SkeletonDataResult parsed = engine::SkeletonData::Parse(text);
    if (!parsed.data) {
        *error = parsed.error;
        return {};
    }
    engine::SkeletonPose pose(parsed.data);
    const std::string skin = doc.value("skin", std::string("default"));
    if (skin != "default" && !pose.SetSkin(skin)) {
        *error = "skeleton '" + name + "' has no skin '" + skin + "'";
        return {};
    }
    pose.SetToSetupPose();
    pose.UpdateWorldTransforms();

    engine::DrawList list;
    engine::SkeletonDrawDef def;
    // Pixels run down, skeleton units up.
    def.model = engine::Transform2D::Translate(ox * w, (1.0f - oy) * h) *
                engine::Transform2D::Scale(ppu, -ppu);
    engine::SkeletonDrawer::Draw(list, pose, def);

    engine::SoftwareBackend backend;
    backend.BeginFrame(static_cast<int>(w), static_cast<int>(h), engine::Color::Transparent());
    backend.Submit(list);
    backend.EndFrame();
    return engine::EncodePng(backend.frame(), error);
}

}  // namespace ballrun::tools
