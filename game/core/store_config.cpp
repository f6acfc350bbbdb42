#include "game/core/store_config.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/content/parse_json.h"

namespace ballrun {
namespace {

using nlohmann::json;

int Int(const json& o, const char* key) {
    if (!o.contains(key) || !o[key].is_number_integer()) return 0;
    auto v = o[key].get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(v);
}

std::string Text(const json& o, const char* key) {
    return o.contains(key) && o[key].is_string() ? o[key].get<std::string>() : std::string();
}

template <class F>
void Each(const json& root, const char* key, F&& f) {
    if (!root.contains(key) || !root[key].is_array()) return;
    for (const auto& item : root[key])
        if (item.is_object()) f(item);
}

}  // namespace

StoreConfig StoreConfig::Parse(std::string_view text) {
    StoreConfig c;
    json root = engine::ParseJson(text);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error("The store catalogue is not a JSON object; no skins are listed");
        return c;
    }
    Each(root, "premium_skins", [&](const json& o) {
        c.premium_skins.push_back({Int(o, "id"), Int(o, "skin"), Int(o, "coin_ads")});
    });
    Each(root, "coin_skins", [&](const json& o) {
        c.coin_skins.push_back({Int(o, "id"), Int(o, "price"), Int(o, "skin"), Int(o, "coin_ads")});
    });
    Each(root, "rescue_skins", [&](const json& o) {
        c.rescue_skins.push_back(
            {Int(o, "id"), Int(o, "skin"), Int(o, "level"), Int(o, "coin_ads")});
    });
    Each(root, "package", [&](const json& o) {
        c.package.push_back({Int(o, "id"), Text(o, "name"), Text(o, "description")});
    });
    return c;
}

}  // namespace ballrun
