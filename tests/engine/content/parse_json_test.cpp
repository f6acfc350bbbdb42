#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/parse_json.h"

namespace {

std::string Nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']');
}

TEST(ParseJson, RefusesBadTextAndDocumentsNestedTooDeep) {
    struct Case {
        std::string text;
        bool ok;
        const char* error;
    } cases[] = {
        {R"({"a": [1, {"b": 2}]})", true, ""},
        {Nested(engine::kMaxJsonDepth), true, ""},
        {Nested(engine::kMaxJsonDepth + 1), false, "nested deeper than 100 levels"},
        {"{\"a\": " + Nested(engine::kMaxJsonDepth) + "}", false, "nested deeper"},
        // Deep enough to overflow the stack of any recursive copy or walk.
        {Nested(1000000), false, "nested deeper"},
        {"{\"a\": ", false, "not valid JSON"},
        {"", false, "not valid JSON"},
    };
    for (const auto& c : cases) {
        std::string error;
        nlohmann::json v = engine::ParseJson(c.text, &error);
        EXPECT_EQ(!v.is_discarded(), c.ok) << c.text.substr(0, 40);
        if (c.ok) {
            EXPECT_EQ(v, nlohmann::json::parse(c.text)) << "the same value as the plain parser";
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    EXPECT_TRUE(engine::ParseJson(Nested(3), nullptr, 2).is_discarded()) << "a caller's own limit";
}

}  // namespace
