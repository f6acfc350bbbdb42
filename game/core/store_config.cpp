/*
 * Reads the store catalogue leniently, so one bad entry does not cost the rest. Parse passes four
 * arrays of the root object through Each, whose lambdas build one record per object with Int and
 * Text. Nothing is kept between calls; the caller owns the returned lists.
 */
#include "game/core/store_config.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/content/parse_json.h"
#include "engine/core/log.h"

namespace ballrun {
namespace {

using nlohmann::json;

// A whole number, however long, is clamped into 32 bits: a hand-edited price of 30 digits
// still means "more than anyone has", never a negative one. A fraction reads as 0.
int Int(const json& o, const char* key) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    const auto it = o.find(key);
    if (it == o.end()) return 0;
    // Unsigned comes first because is_number_integer is also true for unsigned values. Read as
    // int64_t, 9223372036854775808 would turn negative and clamp to the minimum; here it gives
    // 2147483647.
    if (it->is_number_unsigned()) {
        const auto v = it->get<uint64_t>();
        return v > static_cast<uint64_t>(kMax) ? kMax : static_cast<int>(v);
    }
    if (it->is_number_integer())
        return static_cast<int>(std::clamp<int64_t>(it->get<int64_t>(), kMin, kMax));
    if (it->is_number_float()) {
        // Integers past 64 bits arrive as floating-point numbers.
        const double v = it->get<double>();
        if (std::trunc(v) != v) return 0;
        // The clamp must precede the cast, since converting an out-of-range double to int is
        // undefined. 1e30 gives 2147483647, 2.0 gives 2.
        return static_cast<int>(std::clamp<double>(v, kMin, kMax));
    }
    return 0;
}

std::string Text(const json& o, const char* key) {
    return o.contains(key) && o[key].is_string() ? o[key].get<std::string>() : std::string();
}

// Items that are not objects are skipped, so a list can be shorter than its array.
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
        // The braces fill the struct by position: price comes before skin here, as in
        // CoinSkinConfig.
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
