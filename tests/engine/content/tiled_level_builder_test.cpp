/*
 * Runs TiledLevelBuilder::Build on small Tiled maps held as JSON text and checks the game objects,
 * or the single error text, that come back. Before each test the fixture registers two test
 * components and one prefab and makes an empty scene; Map wraps a list of objects in a fixed map
 * header. Zone records what the builder hands it, so a test can read back fields, links, shape and
 * whether the fields were there when it woke. The first two tests cover maps that build, the last
 * one covers refused maps and a map that builds with a warning.
 */
#include <gtest/gtest.h>

#include "engine/content/component_registry.h"
#include "engine/content/engine_components.h"
#include "engine/content/level_shape.h"
#include "engine/content/prefab_library.h"
#include "engine/content/tiled_level_builder.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace {

using engine::GameObject;

// Has three reflected fields of different kinds, a number, a link and a list, and keeps the shape
// it is given. shape and awoke are not reflected, so no map property can set them; they change
// only through the two callbacks.
struct Zone : engine::Component, engine::LevelShapeReceiver {
    float m_power = 1;
    engine::Handle<GameObject> m_target;
    std::vector<int> m_steps;
    engine::LevelShape shape;
    bool awoke = false;
    void SetLevelShape(const engine::LevelShape& s) override { shape = s; }
    // Turns true only if m_power already holds 7.5 at this moment. The default is 1, so a builder
    // that woke the object first and set its fields afterwards would leave this false. 7.5 is
    // exact in binary, so a plain comparison will do.
    void Awake() override { awoke = m_power == 7.5f; }
    static void Reflect(engine::ComponentType<Zone>& t) {
        t.Field("m_power", &Zone::m_power)
            .Field("m_target", &Zone::m_target)
            .Field("m_steps", &Zone::m_steps);
    }
};

// Takes its size from a rectangle only, as a platform does.
struct Pad : Zone {
    // Leaves out points and polygons, which is why objects 14 and 15 below are refused for Pad
    // although a Zone may be a polygon.
    unsigned LevelShapeKinds() const override {
        return engine::LevelShape::Bit(engine::LevelShape::Kind::Rectangle);
    }
    static void Reflect(engine::ComponentType<Pad>&) {}
};

// 32 px tiles, 10 x 5 tiles: one unit per tile, the map is 5 units high.
std::string Map(const std::string& objects) {
    return R"({"type": "map", "version": "1.10", "orientation": "orthogonal", "renderorder": "right-down",
      "width": 10, "height": 5, "tilewidth": 32, "tileheight": 32, "infinite": false,
      "nextlayerid": 2, "nextobjectid": 9, "tilesets": [],
      "layers": [{"id": 1, "name": "objects", "type": "objectgroup", "visible": true, "opacity": 1,
                  "x": 0, "y": 0, "objects": [)" +
           objects + "]}]}";
}

class TiledLevelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // TearDown does not undo these two calls, so within one test run they repeat for the same
        // names before each test.
        engine::ComponentRegistry::Add<Zone>("Zone");
        engine::ComponentRegistry::Add<Pad>("Pad");
        // The tag is the mark by which a test can tell that a link leads to an object built from
        // this prefab.
        engine::PrefabLibrary::Put("marker",
                                   nlohmann::json::parse(R"({"name": "Marker", "tag": "star"})"));
        scene = engine::SceneManager::CreateEmptyScene("level");
    }
    void TearDown() override {
        engine::PrefabLibrary::Clear();
        engine::SceneManager::Shutdown();
        engine::Time::Reset();
    }
    // Not owned here: it comes from SceneManager, and TearDown shuts the manager down rather than
    // deleting the scene itself.
    engine::Scene* scene = nullptr;
};

// Object 1 links to object 2, which stands later in the list, so a link must also work towards an
// object that has not been reached yet. m_steps is a list and arrives as a string holding JSON
// text. layer is no field of Zone: it ends up on the game object.
TEST_F(TiledLevelTest, ObjectsBecomePrefabsAndComponentsWithFieldsLinksAndShapes) {
    std::string map = Map(R"(
      {"id": 1, "name": "zone", "type": "Zone", "x": 32, "y": 64, "width": 64, "height": 32,
       "rotation": 0, "visible": true,
       "properties": [{"name": "m_power", "type": "float", "value": 7.5},
                      {"name": "m_target", "type": "object", "value": 2},
                      {"name": "m_steps", "type": "string", "value": "[1, 2]"},
                      {"name": "layer", "type": "int", "value": 9}]},
      {"id": 2, "name": "", "type": "marker", "x": 160, "y": 96, "width": 0, "height": 0,
       "rotation": 0, "visible": true, "point": true},
      {"id": 3, "name": "note", "type": "", "x": 0, "y": 0, "width": 10, "height": 10, "rotation": 0, "visible": true},
      {"id": 4, "name": "slope", "type": "Zone", "x": 0, "y": 160, "width": 0, "height": 0, "rotation": 0,
       "visible": true, "polygon": [{"x": 0, "y": 0}, {"x": 64, "y": 0}, {"x": 64, "y": -32}]})");
    std::string error;
    GameObject* root =
        engine::TiledLevelBuilder::Build(map, "levels/test.tmj", *scene, nullptr, &error);
    ASSERT_NE(root, nullptr) << error;
    GameObject* zone = root->FindChild("zone");
    ASSERT_NE(zone, nullptr);
    auto* z = zone->GetComponent<Zone>();
    EXPECT_TRUE(z->awoke) << "fields are set before Awake";
    EXPECT_EQ(zone->layer(), 9);
    EXPECT_NEAR(zone->position().x, 2.0f, 1e-5);  // centre of a 2 x 1 rectangle at (1, 3)..(3, 2)
    EXPECT_NEAR(zone->position().y, 2.5f, 1e-5);
    EXPECT_EQ(z->shape.kind, engine::LevelShape::Kind::Rectangle);
    EXPECT_EQ(z->shape.size, (engine::Vec2{2, 1}));
    EXPECT_EQ(z->m_steps, (std::vector<int>{1, 2}));
    ASSERT_TRUE(z->m_target);
    EXPECT_EQ(z->m_target->tag(), "star");
    // The point lies at 160, 96 px: 160 / 32 = 5 across, and 5 - 96 / 32 = 2 up from the bottom of
    // the map.
    EXPECT_NEAR(z->m_target->position().x, 5.0f, 1e-5);
    EXPECT_NEAR(z->m_target->position().y, 2.0f, 1e-5);
    // An object with neither class nor prefab name builds nothing, and that is no error.
    EXPECT_EQ(root->FindChild("note"), nullptr);
    auto* slope = root->FindChild("slope")->GetComponent<Zone>();
    ASSERT_EQ(slope->shape.points.size(), 3u);
    // The third point is 64, -32 px: 64 / 32 = 2, and -32 / 32 = -1 changes sign to 1.
    EXPECT_EQ(slope->shape.points[2], (engine::Vec2{2, 1}));  // y up in the world
}

// A property on the map beats the value the prefab gives the same field, and is in place
// when the object wakes.
TEST_F(TiledLevelTest, MapPropertiesOverrideThePrefabsOwnValues) {
    engine::PrefabLibrary::Put(
        "powered",
        nlohmann::json::parse(R"({"name": "P", "components": [{"type": "Zone", "m_power": 1}]})"));
    std::string map = Map(R"(
      {"id": 1, "name": "p", "type": "powered", "x": 32, "y": 32, "width": 0, "height": 0,
       "rotation": 0, "visible": true, "point": true,
       "properties": [{"name": "m_power", "type": "float", "value": 7.5}]})");
    std::string error;
    GameObject* root =
        engine::TiledLevelBuilder::Build(map, "levels/test.tmj", *scene, nullptr, &error);
    ASSERT_NE(root, nullptr) << error;
    // The child goes by the name the map gives it, p, and not by the prefab's own name, P.
    auto* z = root->FindChild("p")->GetComponent<Zone>();
    EXPECT_EQ(z->m_power, 7.5f);
    // The check on m_power alone would also pass if 7.5 came after Awake; this one fails unless
    // the prefab's 1 was replaced before it.
    EXPECT_TRUE(z->awoke);
}

TEST_F(TiledLevelTest, BadObjectsNameTheMapAndTheObject) {
    // The knot case needs PolygonCollider2D, a class that SetUp does not register.
    engine::RegisterEngineComponents();
    // A prefab whose links only resolve when it is really built.
    engine::PrefabLibrary::Put(
        "linked",
        nlohmann::json::parse(
            R"({"name": "L", "id": "a", "components": [{"type": "Zone", "m_target": {"ref": "a"}}]})"));
    // Goes ahead of the faulty object in each case, hence the comma at its end. If a refused build
    // left its link half done and complained about it, the check for an empty log would show that.
    const std::string linked =
        R"({"id": 1, "name": "", "type": "linked", "x": 0, "y": 0, "width": 0, "height": 0, "rotation": 0, "visible": true, "point": true},)";
    struct Case {
        std::string objects;
        // A part of the error text, not the whole of it. Where it starts with the path, the map's
        // name is checked as well.
        const char* expect;
    };
    // Some cases turn on numbers. Object 11 lies at 5 + 400000 / 32 = 12505 units up. Object 16 is
    // 0.1 / 32, about 0.003 units long, which counts as no length. In object 12 the edge from 0, 0
    // to 4, 4 cuts the edge from 4, 0 to 0, 2. Object 8 has no point flag, so its zero size makes
    // it an empty rectangle.
    std::vector<Case> cases = {
        {R"({"id": 5, "name": "saw", "type": "Sawz", "x": 0, "y": 0, "width": 1, "height": 1, "rotation": 0, "visible": true})",
         "levels/bad.tmj: object 5 'saw': unknown object class 'Sawz'"},
        {R"({"id": 6, "name": "z", "type": "Zone", "x": 0, "y": 0, "width": 1, "height": 1, "rotation": 0, "visible": true,
             "properties": [{"name": "m_pow", "type": "float", "value": 1}]})",
         "object 6 'z': property 'm_pow' sets no field"},
        {R"({"id": 7, "name": "z", "type": "Zone", "x": 0, "y": 0, "width": 1, "height": 1, "rotation": 0, "visible": true,
             "properties": [{"name": "m_power", "type": "string", "value": "strong"}]})",
         "levels/bad.tmj: object 7 'z': property 'm_power': expected a number"},
        {R"({"id": 8, "name": "pit", "type": "Zone", "x": 64, "y": 64, "width": 0, "height": 0, "rotation": 0, "visible": true})",
         "object 8 'pit': its rectangle has no size"},
        {R"({"id": 9, "name": "hill", "type": "Zone", "x": 0, "y": 160, "width": 0, "height": 0, "rotation": 0,
             "visible": true, "polygon": [{"x": 0, "y": 0}, {"x": 64, "y": 0}]})",
         "object 9 'hill': its polygon has 2 points; a polygon needs at least 3"},
        {R"({"id": 10, "name": "coin", "type": "marker", "template": "coin.tj", "x": 0, "y": 0, "visible": true})",
         "object 10 'coin': placed from the template 'coin.tj', which was not read"},
        {R"({"id": 11, "name": "far", "type": "marker", "x": 0, "y": -400000, "width": 0, "height": 0, "rotation": 0,
             "visible": true, "point": true})",
         "object 11 'far': lies outside the world the physics can work in"},
        {R"({"id": 12, "name": "knot", "type": "PolygonCollider2D", "x": 0, "y": 0, "width": 0, "height": 0,
             "rotation": 0, "visible": true, "point": true,
             "properties": [{"name": "m_points", "type": "string", "value": "[[0, 0], [4, 4], [4, 0], [0, 2]]"}]})",
         "object 12 'knot': the physics cannot take its shape, an outline that crosses or touches "
         "itself"},
        {R"({"id": 14, "name": "lift", "type": "Pad", "x": 64, "y": 64, "width": 0, "height": 0,
             "rotation": 0, "visible": true, "point": true})",
         "object 14 'lift': it is drawn as a point, but it takes its size from its shape: draw it "
         "as a rectangle"},
        {R"({"id": 15, "name": "lift", "type": "Pad", "x": 0, "y": 160, "width": 0, "height": 0,
             "rotation": 0, "visible": true, "polygon": [{"x": 0, "y": 0}, {"x": 64, "y": 0}, {"x": 64, "y": -32}]})",
         "object 15 'lift': it is drawn as a polygon, but it takes its size from its shape"},
        {R"({"id": 16, "name": "rail", "type": "Zone", "x": 64, "y": 64, "width": 0, "height": 0,
             "rotation": 0, "visible": true, "polyline": [{"x": 0, "y": 0}, {"x": 0.1, "y": 0}]})",
         "object 16 'rail': its polyline has no length (all its points are at one place)"},
    };
    // A list property nested far deeper than any walk over it could go.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The expected text stops after the property's name, so this pins down where the error is
    // reported but not how the reason is worded.
    cases.push_back(
        {R"({"id": 13, "name": "z", "type": "Zone", "x": 0, "y": 0, "width": 1, "height": 1,
             "rotation": 0, "visible": true,
             "properties": [{"name": "m_steps", "type": "string", "value": ")" +
             deep + R"("}]})",
         "object 13 'z': property 'm_steps': "});
    for (const auto& c : cases) {
        // Made anew for each case, so the text checked below belongs to this build alone.
        engine::LogCapture log;
        std::string error;
        GameObject* root = engine::TiledLevelBuilder::Build(
            Map(linked + c.objects), "levels/bad.tmj", *scene, nullptr, &error);
        EXPECT_EQ(root, nullptr);
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one error: " << error;
        EXPECT_EQ(log.text(), "") << "the caller reports the error, once, and nothing else is said";
    }
    std::string error;
    EXPECT_EQ(
        engine::TiledLevelBuilder::Build("{not json", "levels/broken.tmj", *scene, nullptr, &error),
        nullptr);
    EXPECT_NE(error.find("levels/broken.tmj"), std::string::npos);

    // A map of a million units; an object far outside the map is only a warning.
    std::string huge = Map("");
    // The search text is 11 characters long and starts with a quote, so it matches the map's own
    // width and cannot match inside tilewidth.
    huge.replace(huge.find("\"width\": 10"), 11, "\"width\": 1000000");
    EXPECT_EQ(engine::TiledLevelBuilder::Build(huge, "levels/huge.tmj", *scene, nullptr, &error),
              nullptr);
    EXPECT_NE(error.find("levels/huge.tmj: the map is 1000000 by 5 units"), std::string::npos)
        << error;
    engine::LogCapture log;
    // 3200 / 32 = 100 units across on a map 10 units wide gives the 90 in the warning. The build
    // still returns a root, unlike the refused maps above.
    EXPECT_NE(engine::TiledLevelBuilder::Build(
                  Map(R"({"id": 3, "name": "lost", "type": "marker", "x": 3200, "y": 0, "width": 0,
                          "height": 0, "rotation": 0, "visible": true, "point": true})"),
                  "levels/far.tmj", *scene, nullptr, &error),
              nullptr);
    EXPECT_TRUE(log.Contains("levels/far.tmj: object 3 'lost': lies 90 units outside the map"))
        << log.text();
}

}  // namespace
