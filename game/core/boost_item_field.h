#pragma once
// Boost offers as content fields: {"price": 100, "ratio": 2, "active": true}. Keys left out
// keep their defaults; an unknown key or a value of the wrong type is an error.

#include <string>
#include <type_traits>

#include "engine/content/field_reader.h"
#include "game/core/boost_damage_item.h"
#include "game/core/boost_health_item.h"

namespace engine {

template <class T>
struct FieldReader<T, std::enable_if_t<std::is_same_v<T, ballrun::BoostDamageItem> ||
                                       std::is_same_v<T, ballrun::BoostHealthItem>>> {
    static bool Read(const nlohmann::json& v, T& out, const FieldContext& ctx, std::string* e) {
        if (!v.is_object()) return *e = "expected {\"price\", \"ratio\", \"active\"}", false;
        T item = out;
        for (auto& [key, value] : v.items()) {
            bool ok = false;
            if (key == "price")
                ok = FieldReader<int>::Read(value, item.price, ctx, e);
            else if (key == "ratio")
                ok = FieldReader<int>::Read(value, item.ratio, ctx, e);
            else if (key == "active")
                ok = FieldReader<bool>::Read(value, item.active, ctx, e);
            else
                *e = "unknown boost item key";
            if (!ok) return *e = "'" + key + "': " + *e, false;
        }
        out = item;
        return true;
    }
};

}  // namespace engine
