#include "engine/content/parse_json.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using json = nlohmann::json;

// A first pass that only counts nesting and stops at the first container too many. (The
// parser's own callback would do it in one pass, but it rescans the enclosing container
// after every element, which makes a map of 50,000 objects quadratic.)
struct DepthCheck : json::json_sax_t {
    explicit DepthCheck(int limit) : maxDepth(limit) {}
    int maxDepth;
    int depth = 0;
    bool tooDeep = false;
    std::string syntaxError;

    bool Enter() {
        if (++depth <= maxDepth) return true;
        tooDeep = true;
        return false;
    }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return --depth, true; }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override { return --depth, true; }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        syntaxError = e.what();
        return false;
    }
};

}  // namespace

json ParseJson(std::string_view text, std::string* error, int maxDepth) {
    DepthCheck check(maxDepth);
    if (!json::sax_parse(text.begin(), text.end(), &check)) {
        if (error)
            *error = check.tooDeep ? "nested deeper than " + std::to_string(maxDepth) + " levels"
                                   : "not valid JSON: " + check.syntaxError;
        return json(json::value_t::discarded);
    }
    json value = json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded() && error) *error = "not valid JSON";
    return value;
}

}  // namespace engine
