#include "engine/content/parse_json.h"

#include <nlohmann/json.hpp>

namespace engine {

nlohmann::json ParseJson(std::string_view text, std::string* error, int maxDepth) {
    using json = nlohmann::json;
    bool tooDeep = false;
    // `depth` counts the containers around the one that starts: 0 for the document itself.
    json::parser_callback_t keep = [&](int depth, json::parse_event_t event, json&) {
        if (!tooDeep && depth >= maxDepth &&
            (event == json::parse_event_t::object_start ||
             event == json::parse_event_t::array_start))
            tooDeep = true;
        return !tooDeep;
    };
    json value;
    try {
        value = json::parse(text.begin(), text.end(), keep);
    } catch (const json::exception& e) {
        if (error) *error = std::string("not valid JSON: ") + e.what();
        return json(json::value_t::discarded);
    }
    if (tooDeep) {
        if (error) *error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return json(json::value_t::discarded);
    }
    return value;
}

}  // namespace engine
