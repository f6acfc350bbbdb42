/*
 * Checks TiledTemplates::Expand, which fills in objects placed from a template inside a parsed
 * map, changing the JSON in place. The templates come from a table in memory through a loader that
 * counts its calls. One test covers the merge first and then the errors, using the same loader.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "engine/content/tiled_templates.h"

namespace {

using engine::TiledTemplates;
using nlohmann::json;

// Puts the objects into an object layer inside a group, so that Expand has to go down through
// groups to find them.
json MapWith(json objects) {
    return {{"type", "map"},
            {"layers",
             {{{"type", "group"},
               {"layers", {{{"type", "objectgroup"}, {"objects", std::move(objects)}}}}}}}};
}

// Returns the first object, even if there are more. The map must have the layout that MapWith
// makes, since reading a missing key from const JSON is undefined.
const json& Only(const json& map) {
    return map["layers"][0]["layers"][0]["objects"][0];
}

TEST(TiledTemplates, CopiesTakeTheTemplateWithTheirOwnChangesOnTop) {
    std::map<std::string, std::string> files = {
        {"saw.tj", json{{"type", "template"},
                        {"object",
                         {{"id", 77},
                          {"name", "saw"},
                          {"type", "Saw"},
                          {"width", 32},
                          {"properties",
                           {{{"name", "m_speed"}, {"type", "float"}, {"value", 2}},
                            {{"name", "m_spin"}, {"type", "float"}, {"value", 90}}}}}}}
                       .dump()},
        {"note.tj", R"({"type": "map"})"},
    };
    // Counts failed lookups too, so it is checked before the error cases run.
    int reads = 0;
    engine::TiledTemplateLoader load = [&](const std::string& path, std::string*) {
        ++reads;
        auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    json map = MapWith({{{"id", 5},
                         {"template", "saw.tj"},
                         {"x", 64},
                         {"class", "FastSaw"},
                         {"properties", {{{"name", "m_speed"}, {"type", "float"}, {"value", 5}}}}},
                        {{"id", 6}, {"template", "saw.tj"}, {"x", 96}}});
    std::string error;
    ASSERT_TRUE(TiledTemplates::Expand(map, load, &error)) << error;
    const json& copy = Only(map);
    // The template's own id, 77, must not replace the copy's.
    EXPECT_EQ(copy["id"], 5);
    EXPECT_EQ(copy["name"], "saw");
    EXPECT_EQ(copy["width"], 32);
    EXPECT_EQ(copy["x"], 64);
    EXPECT_FALSE(copy.contains("template"));
    EXPECT_FALSE(copy.contains("type")) << "the copy's own class wins over the template's";
    EXPECT_EQ(copy["class"], "FastSaw");
    // Properties merge by name: m_speed is replaced in its place, not added as a third entry.
    ASSERT_EQ(copy["properties"].size(), 2u);
    EXPECT_EQ(copy["properties"][0]["value"], 5) << "the copy's value wins";
    EXPECT_EQ(copy["properties"][1]["value"], 90) << "the rest comes from the template";
    EXPECT_EQ(map["layers"][0]["layers"][0]["objects"][1]["type"], "Saw");
    EXPECT_EQ(reads, 1) << "a template is read once per map";

    struct Case {
        json object;
        const char* error;
    } bad[] = {
        {{{"id", 7}, {"name", "x"}, {"template", "gone.tj"}},
         "object 7 'x': template 'gone.tj': cannot be read"},
        {{{"id", 8}, {"template", "note.tj"}},
         "object 8: template 'note.tj': not a Tiled template"},
        {{{"id", 9}, {"template", "saw.tx"}},
         "is in Tiled's XML format; save templates as JSON (.tj)"},
    };
    // saw.tx is not in the table either, yet the error must speak of XML, so the format is refused
    // by name before a failed read is reported.
    for (const auto& c : bad) {
        json m = MapWith({c.object});
        EXPECT_FALSE(TiledTemplates::Expand(m, load, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // saw.tj was readable above; here only the missing loader makes it fail.
    json m = MapWith({{{"id", 10}, {"template", "saw.tj"}}});
    EXPECT_FALSE(TiledTemplates::Expand(m, nullptr, &error));
    EXPECT_NE(error.find("templates are only read for maps on disk"), std::string::npos) << error;
}

}  // namespace
