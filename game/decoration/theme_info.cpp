/*
 * Builds the room's price lists from JSON and looks them up by slot list. Parse goes through the
 * keys in kLists, checks each record and keeps the usable ones in catalogue order; List then
 * serves them by reference. A bad record or price costs that entry alone.
 */
#include "game/decoration/theme_info.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace ballrun {

const std::vector<DecoInfo>& ThemeInfo::List(std::string_view key) const {
    // One shared empty list lets a missing key still return a valid reference.
    static const std::vector<DecoInfo> kNone;
    auto it = lists.find(key);
    return it == lists.end() ? kNone : it->second;
}

ThemeInfo ThemeInfo::Parse(std::string_view text, std::string_view source) {
    using nlohmann::json;
    ThemeInfo info;
    // With false as the third argument a syntax error gives a discarded value instead of an
    // exception.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error("Room catalogue ", source, ": not a JSON object; no item has a price");
        return info;
    }
    for (const char* key : kLists) {
        auto it = root.find(key);
        if (it == root.end() || !it->is_array()) {
            engine::Log::Error("Room catalogue ", source, ": no list \"", key,
                               "\"; its items have no price");
            continue;
        }
        std::vector<DecoInfo>& list = info.lists[key];
        for (size_t i = 0; i < it->size(); ++i) {
            const json& record = (*it)[i];
            const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
            // The name is looked at only once the record is known to be an object that has one.
            auto name = record.is_object() ? record.find("sprite_name") : record.end();
            if (!record.is_object() || name == record.end() || !name->is_string()) {
                engine::Log::Error("Room catalogue ", source, ": ", where,
                                   " has no \"sprite_name\"; left out");
                continue;
            }
            DecoInfo deco{name->get<std::string>(), 0};
            if (auto p = record.find("price"); p != record.end()) {
                // The minimum is taken in 64 bits before narrowing: 3000000000 becomes 2147483647.
                // Prices of -5 or 2.5 are logged and stay 0, while a missing price is 0 without a
                // log line.
                if (p->is_number_integer() && p->get<int64_t>() >= 0)
                    deco.price = static_cast<int>(std::min<int64_t>(p->get<int64_t>(), INT32_MAX));
                else
                    engine::Log::Error("Room catalogue ", source, ": ", where, " (",
                                       deco.sprite_name,
                                       ") has a price that is not a whole number of coins "
                                       "from 0; read as 0");
            }
            list.push_back(std::move(deco));
        }
    }
    return info;
}

}  // namespace ballrun
