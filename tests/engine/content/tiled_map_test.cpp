/*
 * Feeds JSON text to TiledMap::Parse and checks the map structure or the error text that it
 * returns. The fixture parses one full map before each of its tests, with a loader that supplies
 * the external tileset, and the tests then look at separate parts of the result. The free-standing
 * tests parse small maps of their own for options, chunks and a tileset that has no loader. The
 * last three feed in broken input, by a table of faults, by deep nesting and by cutting a valid
 * text short, and expect a failed result each time.
 */
#include "engine/content/tiled_map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace engine {
namespace {

using ::testing::HasSubstr;

// A small map written the way Tiled 1.10 saves it, with one of everything the loader reads.
constexpr const char* kFullMap = R"json({
  "type": "map", "version": "1.10", "tiledversion": "1.10.2",
  "width": 4, "height": 3, "tilewidth": 16, "tileheight": 16,
  "orientation": "orthogonal", "renderorder": "right-down", "infinite": false,
  "nextlayerid": 6, "nextobjectid": 9,
  "properties": [
    {"name": "title", "type": "string", "value": "Meadow"},
    {"name": "lives", "type": "int", "value": 3},
    {"name": "gravity", "type": "float", "value": -9.5},
    {"name": "night", "type": "bool", "value": true},
    {"name": "tint", "type": "color", "value": "#80ff0010"},
    {"name": "music", "type": "file", "value": "music/level1.ogg"},
    {"name": "target", "type": "object", "value": 1},
    {"name": "spawn", "type": "class", "propertytype": "SpawnRule",
     "value": {"count": 3, "delay": 0.5, "enabled": true, "label": "wave", "area": {"w": 2}}}
  ],
  "tilesets": [
    {"firstgid": 1, "name": "terrain", "tilewidth": 16, "tileheight": 16, "tilecount": 100,
     "columns": 10, "image": "terrain.png", "imagewidth": 160, "imageheight": 160,
     "margin": 0, "spacing": 0,
     "tiles": [{"id": 4, "type": "Spike", "properties": [{"name": "damage", "type": "int", "value": 2}]}]},
    {"firstgid": 101, "source": "props.tsj"}
  ],
  "layers": [
    {"id": 1, "name": "ground", "type": "tilelayer", "width": 4, "height": 3,
     "opacity": 0.5, "visible": true, "x": 0, "y": 0,
     "data": [1, 2, 2147483651, 0, 1073741828, 536870917, 268435462, 3758096391, 0, 0, 0, 101]},
    {"id": 2, "name": "deco", "type": "tilelayer", "width": 4, "height": 3, "visible": false,
     "encoding": "base64", "compression": "",
     "data": "AQAAgAIAAAADAAAABAAAAAUAAAAGAAAABwAAAAgAAAAJAAAACgAAAAsAAAAMAAAA"},
    {"id": 3, "name": "entities", "type": "group", "class": "Gameplay",
     "layers": [
       {"id": 4, "name": "things", "type": "objectgroup", "draworder": "topdown",
        "offsetx": 4, "offsety": -2,
        "properties": [{"name": "solid", "type": "bool", "value": false}],
        "objects": [
          {"id": 1, "name": "start", "type": "PlayerStart", "x": 32, "y": 48, "width": 16,
           "height": 8, "rotation": 90, "visible": true,
           "properties": [{"name": "m_speed", "type": "float", "value": 2.5}]},
          {"id": 2, "name": "", "class": "Coin", "point": true, "x": 8, "y": 8, "width": 0,
           "height": 0, "rotation": 0, "visible": false},
          {"id": 3, "ellipse": true, "x": 0, "y": 0, "width": 10, "height": 6},
          {"id": 4, "x": 1, "y": 2, "polygon": [{"x": 0, "y": 0}, {"x": 16, "y": 0}, {"x": 16, "y": -8}]},
          {"id": 5, "x": 3, "y": 4, "polyline": [{"x": 0, "y": 0}, {"x": 5.5, "y": 1}]},
          {"id": 6, "gid": 2147483750, "x": 16, "y": 32, "width": 16, "height": 16},
          {"id": 7, "x": 0, "y": 0, "width": 50, "height": 10, "text": {"text": "Hello", "wrap": true}},
          {"id": 8, "template": "coin.tx", "x": 40, "y": 40}
        ]}
     ]},
    {"id": 5, "name": "sky", "type": "imagelayer", "image": "sky.png"}
  ]
})json";

// The tileset that kFullMap refers to as props.tsj. It has no firstgid, since that number belongs
// to the map that uses the tileset: kFullMap gives it 101.
constexpr const char* kPropsTileset = R"json({
  "type": "tileset", "name": "props", "tilewidth": 32, "tileheight": 32, "tilecount": 4,
  "columns": 2, "image": "props.png", "imagewidth": 64, "imageheight": 64
})json";

class TiledMapFull : public ::testing::Test {
  protected:
    void SetUp() override {
        // The loader notes each name it is asked for and knows only props.tsj. An empty optional
        // means that the file could not be supplied.
        TiledMapResult result = TiledMap::Parse(kFullMap, [this](const std::string& source) {
            requested_.push_back(source);
            return source == "props.tsj" ? std::optional<std::string>(kPropsTileset) : std::nullopt;
        });
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to read an
        // empty map_.
        ASSERT_TRUE(result.Ok()) << result.error;
        map_ = std::move(*result.map);
    }

    // Finds the object layer by name, although it sits inside the group "entities" and not at the
    // top level. The ASSERT macros cannot be used in a function that returns a value, so a missing
    // layer is recorded with EXPECT and the first layer is returned instead, which keeps the
    // reference valid while the test fails.
    const TiledLayer& Things() const {
        const TiledLayer* layer = map_.FindLayer("things");
        EXPECT_NE(layer, nullptr);
        return layer ? *layer : map_.layers.front();
    }

    TiledMap map_;
    // The names passed to the loader, in order. A test can tell from it that a tileset written
    // inside the map was never asked for.
    std::vector<std::string> requested_;
};

// Each getter takes a fallback that comes back when the name is missing or the type does not fit.
// Find gives the property itself, which still shows the declared type where a getter hides it: a
// file reads as a string and an object link as an integer id.
TEST_F(TiledMapFull, ReadsHeaderAndMapProperties) {
    EXPECT_EQ(map_.width, 4);
    EXPECT_EQ(map_.height, 3);
    EXPECT_EQ(map_.tileWidth, 16);
    EXPECT_EQ(map_.tileHeight, 16);
    EXPECT_EQ(map_.orientation, "orthogonal");
    EXPECT_FALSE(map_.infinite);

    const TiledProperties& p = map_.properties;
    EXPECT_EQ(p.GetString("title"), "Meadow");
    EXPECT_EQ(p.GetInt("lives", 0), 3);
    EXPECT_DOUBLE_EQ(p.GetFloat("gravity", 0), -9.5);
    EXPECT_DOUBLE_EQ(p.GetFloat("lives", 0), 3.0);  // an int reads as a float too
    EXPECT_TRUE(p.GetBool("night", false));
    // Tiled writes a colour with alpha as #AARRGGBB, so the first byte, 0x80, is the alpha value.
    EXPECT_EQ(p.GetColor("tint"), (TiledColor{0x80, 0xff, 0x00, 0x10}));
    EXPECT_EQ(p.GetString("music"), "music/level1.ogg");
    EXPECT_EQ(p.Find("music")->type, TiledPropertyType::File);
    EXPECT_EQ(p.GetInt("target", 0), 1);
    EXPECT_EQ(p.Find("target")->type, TiledPropertyType::Object);
    // Wrong type or missing: the fallback, not a converted value.
    EXPECT_EQ(p.GetInt("title", 7), 7);
    EXPECT_EQ(p.GetString("lives", "none"), "none");
    EXPECT_FALSE(p.GetBool("absent", false));

    const TiledProperty* spawn = p.Find("spawn");
    ASSERT_NE(spawn, nullptr);
    EXPECT_EQ(spawn->type, TiledPropertyType::Class);
    EXPECT_EQ(spawn->propertyType, "SpawnRule");
    // Members of a class value carry no type of their own in the map, so the type follows from the
    // JSON value: 3 reads as an int, 0.5 as a float, true as a bool, and a nested object as
    // another class.
    const TiledProperties* rule = p.GetClass("spawn");
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetInt("count", 0), 3);
    EXPECT_DOUBLE_EQ(rule->GetFloat("delay", 0), 0.5);
    EXPECT_TRUE(rule->GetBool("enabled", false));
    EXPECT_EQ(rule->GetString("label"), "wave");
    ASSERT_NE(rule->GetClass("area"), nullptr);
    EXPECT_EQ(rule->GetClass("area")->GetInt("w", 0), 2);
}

// One tileset is written inside the map and one comes through the loader; both must end up loaded
// and found by tile number.
TEST_F(TiledMapFull, ReadsInlineAndExternalTilesets) {
    ASSERT_EQ(map_.tilesets.size(), 2u);
    const TiledTileset& terrain = map_.tilesets[0];
    EXPECT_TRUE(terrain.loaded);
    EXPECT_EQ(terrain.name, "terrain");
    EXPECT_EQ(terrain.columns, 10);
    // Tiled lists just the tiles that have extra data, so there is one entry although the tileset
    // has 100 tiles. Its id, 4, counts from 0 within the tileset and is not a gid.
    ASSERT_EQ(terrain.tiles.size(), 1u);
    EXPECT_EQ(terrain.tiles[0].id, 4);
    EXPECT_EQ(terrain.tiles[0].className, "Spike");
    EXPECT_EQ(terrain.tiles[0].properties.GetInt("damage", 0), 2);

    EXPECT_EQ(requested_, std::vector<std::string>{"props.tsj"});
    const TiledTileset& props = map_.tilesets[1];
    EXPECT_TRUE(props.loaded);
    EXPECT_EQ(props.firstGid, 101u);
    EXPECT_EQ(props.source, "props.tsj");
    EXPECT_EQ(props.name, "props");
    EXPECT_EQ(props.tileWidth, 32);

    // A gid of 0 marks an empty cell and belongs to no tileset. terrain starts at 1 and has 100
    // tiles, so 100 is its last gid and 101 is the first of props; the two checks below sit on
    // either side of that border.
    EXPECT_EQ(map_.FindTileset(0), nullptr);
    EXPECT_EQ(map_.FindTileset(100), &terrain);
    EXPECT_EQ(map_.FindTileset(101), &props);
}

// Tiled keeps the flip flags in the top four bits of a 32-bit tile number and the gid in the rest.
// The loader has to split them, or a flipped tile would look like a huge gid.
TEST_F(TiledMapFull, ReadsTileLayersInBothEncodingsWithFlipFlags) {
    // Counts the top level only: "things" is a child of the third layer and is not among the four.
    ASSERT_EQ(map_.layers.size(), 4u);
    const TiledLayer& ground = map_.layers[0];
    EXPECT_EQ(ground.kind, TiledLayerKind::Tiles);
    EXPECT_EQ(ground.id, 1);
    EXPECT_DOUBLE_EQ(ground.opacity, 0.5);
    ASSERT_EQ(ground.tiles.size(), 12u);
    // 2147483651 is 2^31 + 3, so gid 3 with the first flag. The next three entries use 2^30, 2^29
    // and 2^28 in the same way, and 3758096391 is 2^31 + 2^30 + 2^29 + 7, which sets three flags
    // at once.
    EXPECT_EQ(ground.tiles[2], (TiledTile{3, true, false, false, false}));
    EXPECT_EQ(ground.tiles[4], (TiledTile{4, false, true, false, false}));
    EXPECT_EQ(ground.tiles[5], (TiledTile{5, false, false, true, false}));
    EXPECT_EQ(ground.tiles[6], (TiledTile{6, false, false, false, true}));
    EXPECT_EQ(ground.tiles[7], (TiledTile{7, true, true, true, false}));
    EXPECT_EQ(ground.tiles[11].gid, 101u);

    const TiledLayer& deco = map_.layers[1];
    EXPECT_FALSE(deco.visible);
    // In base64 each cell takes four bytes, so 4 x 3 cells need 48 bytes.
    ASSERT_EQ(deco.tiles.size(), 12u);
    EXPECT_EQ(deco.tiles[0], (TiledTile{1, true, false, false, false}));
    // Starts at 1 because the first cell carries a flip flag and is checked above; the cells after
    // it hold the plain gids 2 to 12.
    for (std::size_t i = 1; i < deco.tiles.size(); ++i) {
        EXPECT_EQ(deco.tiles[i], (TiledTile{static_cast<std::uint32_t>(i + 1)})) << i;
    }

    EXPECT_EQ(map_.layers[3].kind, TiledLayerKind::Image);
    EXPECT_EQ(map_.layers[3].image, "sky.png");
}

// An object's shape follows from which key it has: point, ellipse, polygon, polyline, gid or text.
// One with none of them, such as "start", is a rectangle.
TEST_F(TiledMapFull, ReadsObjectsOfEveryShapeInsideGroups) {
    const TiledLayer& group = map_.layers[2];
    EXPECT_EQ(group.kind, TiledLayerKind::Group);
    EXPECT_EQ(group.className, "Gameplay");
    const TiledLayer& things = Things();
    EXPECT_EQ(things.kind, TiledLayerKind::Objects);
    EXPECT_DOUBLE_EQ(things.offsetX, 4);
    EXPECT_DOUBLE_EQ(things.offsetY, -2);
    // The fallback is true, so this passes only if the stored false was really read.
    EXPECT_FALSE(things.properties.GetBool("solid", true));
    ASSERT_EQ(things.objects.size(), 8u);

    const TiledObject& start = things.objects[0];
    EXPECT_EQ(start.id, 1);
    EXPECT_EQ(start.name, "start");
    EXPECT_EQ(start.className, "PlayerStart");
    EXPECT_EQ(start.shape, TiledShape::Rectangle);
    EXPECT_DOUBLE_EQ(start.x, 32);
    EXPECT_DOUBLE_EQ(start.y, 48);
    EXPECT_DOUBLE_EQ(start.width, 16);
    EXPECT_DOUBLE_EQ(start.height, 8);
    EXPECT_DOUBLE_EQ(start.rotation, 90);
    EXPECT_DOUBLE_EQ(start.properties.GetFloat("m_speed", 0), 2.5);

    const TiledObject& coin = things.objects[1];
    EXPECT_EQ(coin.className, "Coin");  // Tiled 1.9 spelling
    EXPECT_EQ(coin.shape, TiledShape::Point);
    EXPECT_FALSE(coin.visible);

    EXPECT_EQ(things.objects[2].shape, TiledShape::Ellipse);
    EXPECT_EQ(things.objects[3].shape, TiledShape::Polygon);
    // Points stay as the file has them, in pixels with y down; -8 is not turned over here.
    // Conversion is a separate step, through PixelsToWorld.
    EXPECT_EQ(things.objects[3].points, (std::vector<TiledPoint>{{0, 0}, {16, 0}, {16, -8}}));
    EXPECT_EQ(things.objects[4].shape, TiledShape::Polyline);
    EXPECT_EQ(things.objects[4].points, (std::vector<TiledPoint>{{0, 0}, {5.5, 1}}));
    EXPECT_EQ(things.objects[5].shape, TiledShape::Tile);
    // 2147483750 is 2^31 + 102: gid 102 with the first flag, split just as in a tile layer.
    EXPECT_EQ(things.objects[5].tile, (TiledTile{102, true, false, false, false}));
    EXPECT_EQ(things.objects[6].shape, TiledShape::Text);
    EXPECT_EQ(things.objects[6].text, "Hello");
    // Parse only records the template's path; the object gets nothing from the template itself.
    EXPECT_EQ(things.objects[7].templatePath, "coin.tx");

    // Looks up by object id, not by position, and reaches into groups: id 6 is the sixth object,
    // at index 5.
    EXPECT_EQ(map_.FindObject(6), &things.objects[5]);
    EXPECT_EQ(map_.FindObject(99), nullptr);
}

TEST_F(TiledMapFull, ConvertsPixelsToWorldUnitsWithYUp) {
    // No pixelsPerUnit property: one 16 px tile is one unit; the map is 3 tiles high.
    EXPECT_DOUBLE_EQ(map_.pixelsPerUnit, 16.0);
    EXPECT_EQ(map_.PixelsToWorld(0, 48), (TiledPoint{0, 0}));  // bottom-left corner
    EXPECT_EQ(map_.PixelsToWorld(0, 0), (TiledPoint{0, 3}));   // top-left corner
    // The map is 3 * 16 = 48 px high, so y = 40 lies 8 px above the bottom: 8 / 16 = 0.5, and 32 /
    // 16 = 2 across.
    EXPECT_EQ(map_.PixelsToWorld(32, 40), (TiledPoint{2, 0.5}));
    // A length is only scaled, 24 / 16; it has no origin and no direction to turn over.
    EXPECT_DOUBLE_EQ(map_.PixelLengthToWorld(24), 1.5);
    // Tiled turns clockwise in degrees and the world counter-clockwise in radians, so the sign
    // changes along with the unit.
    EXPECT_DOUBLE_EQ(TiledMap::RotationToWorld(90), -std::numbers::pi / 2);
}

// With 32 px to a unit, a map 2 * 16 = 32 px high is one unit high, so its top edge lies at y = 1.
// The map has no "type" key, which is accepted; a "type" other than map is refused, as the table
// of malformed maps shows.
TEST(TiledMap, PixelsPerUnitPropertyOverridesTileWidth) {
    const auto result = TiledMap::Parse(R"({"width": 2, "height": 2, "tilewidth": 16,
        "tileheight": 16, "layers": [],
        "properties": [{"name": "pixelsPerUnit", "type": "float", "value": 32}]})");
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_DOUBLE_EQ(result.map->pixelsPerUnit, 32.0);
    EXPECT_EQ(result.map->PixelsToWorld(64, 0), (TiledPoint{2, 1}));
}

// Without a loader an external tileset is no error: its source is kept and loaded stays false. A
// loader that is present but returns nothing does make Parse fail, as the last malformed case
// shows.
TEST(TiledMap, ExternalTilesetWithoutLoaderStaysUnloaded) {
    const auto result = TiledMap::Parse(R"({"width": 1, "height": 1, "tilewidth": 8,
        "tileheight": 8, "layers": [], "tilesets": [{"firstgid": 1, "source": "a.tsj"}]})");
    ASSERT_TRUE(result.Ok()) << result.error;
    ASSERT_EQ(result.map->tilesets.size(), 1u);
    EXPECT_FALSE(result.map->tilesets[0].loaded);
    EXPECT_EQ(result.map->tilesets[0].source, "a.tsj");
}

// The tiles of an infinite map come in chunks that may start at negative positions. The layer is 4
// x 2, yet the one chunk holds only two tiles, so its data is measured against the chunk's own
// size. 2147483649 is 2^31 + 1, gid 1 with the first flag.
TEST(TiledMap, InfiniteMapsReadChunks) {
    const auto result = TiledMap::Parse(R"({"width": 1, "height": 1, "tilewidth": 8,
        "tileheight": 8, "infinite": true, "layers": [{"id": 1, "type": "tilelayer",
        "width": 4, "height": 2, "chunks": [{"x": -2, "y": 0, "width": 2, "height": 1,
        "data": [2147483649, 2]}]}]})");
    ASSERT_TRUE(result.Ok()) << result.error;
    const TiledLayer& layer = result.map->layers[0];
    ASSERT_EQ(layer.chunks.size(), 1u);
    EXPECT_EQ(layer.chunks[0].x, -2);
    EXPECT_EQ(layer.chunks[0].tiles, (std::vector<TiledTile>{{1, true, false, false, false}, {2}}));
}

// Supplies a valid header for a map of 2 x 1 tiles. The argument is the whole JSON array of
// layers, brackets included.
std::string MapWithLayers(const std::string& layers) {
    return R"({"width": 2, "height": 1, "tilewidth": 16, "tileheight": 16, "layers": )" + layers +
           "}";
}

// Puts one object into layer 7 "things", so an error about the object can be expected to name that
// layer too.
std::string MapWithObject(const std::string& object) {
    return MapWithLayers(R"([{"id": 7, "name": "things", "type": "objectgroup", "objects": [)" +
                         object + "]}]");
}

struct MalformedCase {
    // A label for the failure message, so that a broken case can be found in the table.
    const char* what;
    std::string json;
    std::vector<std::string> mentions;  // every one must appear in the error
};

// The expected texts check the path to the fault: a layer by id and name, an object by id, or by
// its index, as in "object #0", when it has no id.
TEST(TiledMap, MalformedMapsGiveAnErrorNamingThePlace) {
    // A layer of 2 x 1 needs two entries, or 2 * 4 = 8 bytes in base64, which is where "expected
    // 2" and "expected 8" come from. The gid 4294967296 is 2^32, one more than 32 bits can hold.
    // An int property refuses 1.5 rather than rounding it.
    const std::vector<MalformedCase> cases = {
        {"not json", "{\"width\": 2,", {"not valid JSON"}},
        {"top level array", "[1, 2]", {"not a JSON object"}},
        {"missing layers",
         R"({"width": 2, "height": 1, "tilewidth": 16, "tileheight": 16})",
         {"'layers'", "missing"}},
        {"width of wrong type",
         R"({"width": "two", "height": 1, "tilewidth": 16, "tileheight": 16, "layers": []})",
         {"'width'", "expected an integer, got string"}},
        {"tileset file given as map",
         R"({"type": "tileset", "width": 2, "height": 1, "tilewidth": 16, "tileheight": 16,
             "layers": []})",
         {"'type'", "expected 'map'"}},
        {"layers not an array",
         R"({"width": 2, "height": 1, "tilewidth": 16, "tileheight": 16, "layers": {}})",
         {"'layers'", "expected an array"}},
        {"unknown layer type",
         MapWithLayers(R"([{"id": 3, "name": "x", "type": "mesh"}])"),
         {"layer 3 'x'", "'type'", "mesh"}},
        {"compressed tile data",
         MapWithLayers(R"([{"id": 1, "name": "ground", "type": "tilelayer", "width": 2,
             "height": 1, "encoding": "base64", "compression": "zlib", "data": "eJxjYGBgAAAABAAB"}])"),
         {"layer 1 'ground'", "'compression'", "zlib", "not supported"}},
        {"too few tiles",
         MapWithLayers(R"([{"id": 1, "name": "ground", "type": "tilelayer", "width": 2,
             "height": 1, "data": [1]}])"),
         {"layer 1 'ground'", "'data'", "expected 2"}},
        {"negative tile id",
         MapWithLayers(R"([{"id": 1, "type": "tilelayer", "width": 2, "height": 1,
             "data": [1, -4]}])"),
         {"layer 1", "entry 1"}},
        {"bad base64",
         MapWithLayers(R"([{"id": 1, "type": "tilelayer", "width": 2, "height": 1,
             "encoding": "base64", "data": "AQ*AAAIAAAA="}])"),
         {"layer 1", "invalid base64"}},
        {"base64 of wrong length",
         MapWithLayers(R"([{"id": 1, "type": "tilelayer", "width": 2, "height": 1,
             "encoding": "base64", "data": "AQAAAA=="}])"),
         {"layer 1", "expected 8"}},
        {"object field of wrong type",
         MapWithObject(R"({"id": 5, "x": "left"})"),
         {"layer 7 'things'", "object 5", "'x'", "expected a number"}},
        {"object without id", MapWithObject(R"({"x": 1})"), {"object #0", "'id'", "missing"}},
        {"unknown property type",
         MapWithObject(R"({"id": 5, "properties": [{"name": "speed", "type": "vector",
             "value": 1}]})"),
         {"object 5", "property 'speed'", "unknown property type 'vector'"}},
        {"property value of wrong type",
         MapWithObject(R"({"id": 5, "properties": [{"name": "hp", "type": "int",
             "value": 1.5}]})"),
         {"object 5", "property 'hp'", "'value'", "expected an integer"}},
        {"bad colour",
         MapWithObject(R"({"id": 5, "properties": [{"name": "c", "type": "color",
             "value": "red"}]})"),
         {"property 'c'", "'red'"}},
        {"bad class member",
         MapWithObject(R"({"id": 5, "properties": [{"name": "rule", "type": "class",
             "value": {"list": [1]}}]})"),
         {"property 'rule'", "member 'list'"}},
        {"polygon point without y",
         MapWithObject(R"({"id": 9, "polygon": [{"x": 1}]})"),
         {"object 9", "polygon point 0", "'y'", "missing"}},
        {"gid too large",
         MapWithObject(R"({"id": 5, "gid": 4294967296})"),
         {"object 5", "'gid'", "out of range"}},
        {"pixelsPerUnit zero",
         R"({"width": 2, "height": 1, "tilewidth": 16, "tileheight": 16, "layers": [],
             "properties": [{"name": "pixelsPerUnit", "type": "int", "value": 0}]})",
         {"property 'pixelsPerUnit'", "greater than 0"}},
        {"external tileset missing",
         R"({"width": 2, "height": 1, "tilewidth": 16, "tileheight": 16, "layers": [],
             "tilesets": [{"firstgid": 1, "source": "gone.tsj"}]})",
         {"tileset #0", "external tileset 'gone.tsj'", "could not be loaded"}},
    };
    // Supplies nothing for any name. Only the last case has an external tileset, so the others are
    // not affected by it.
    const TiledTilesetLoader loader = [](const std::string&) { return std::nullopt; };
    for (const MalformedCase& c : cases) {
        const TiledMapResult result = TiledMap::Parse(c.json, loader);
        EXPECT_FALSE(result.Ok()) << c.what;
        // Each fragment is looked for by itself, so the wording between them may change without
        // breaking the test.
        for (const std::string& mention : c.mentions) {
            EXPECT_THAT(result.error, HasSubstr(mention)) << c.what;
        }
    }
}

// A loader that went into groups without a limit could run out of stack on such input, so the
// depth has to end in an ordinary error.
TEST(TiledMap, DeeplyNestedGroupsAreRejected) {
    std::string layers = "[]";
    // Builds from the inside out: each turn wraps what exists so far in one more group, giving 40
    // levels.
    for (int i = 0; i < 40; ++i)
        layers = R"([{"type": "group", "layers": )" + layers + "}]";
    const TiledMapResult result = TiledMap::Parse(MapWithLayers(layers));
    EXPECT_FALSE(result.Ok());
    EXPECT_THAT(result.error, HasSubstr("nested too deeply"));
}

TEST(TiledMap, EveryTruncationOfAValidMapFailsCleanly) {
    const std::string full = kFullMap;
    // Answers with a complete tileset, so that a failure in the first loop comes from the
    // shortened map and not from the loader.
    const TiledTilesetLoader loader = [](const std::string&) {
        return std::optional<std::string>(kPropsTileset);
    };
    // Each prefix is parsed from the start, so the time grows with the square of the length of
    // kFullMap.
    for (std::size_t length = 0; length + 1 < full.size(); ++length) {
        // Cutting only trailing whitespace leaves a valid document.
        if (full.find_first_not_of(" \n", length) == std::string::npos) break;
        const TiledMapResult result = TiledMap::Parse(full.substr(0, length), loader);
        // ASSERT ends the test at the first prefix that is wrongly accepted, instead of reporting
        // a long run of them.
        ASSERT_FALSE(result.Ok()) << "length " << length;
        ASSERT_FALSE(result.error.empty());
    }
    // Truncated external tilesets too.
    const std::string tileset = kPropsTileset;
    for (std::size_t length = 0; length + 1 < tileset.size(); ++length) {
        // The map is whole here, so the failure must come from the tileset. At length 0 the loader
        // returns an empty text, which is not the same as returning nothing: the file counts as
        // found, and reading it must fail.
        const TiledTilesetLoader cut = [&](const std::string&) {
            return std::optional<std::string>(tileset.substr(0, length));
        };
        ASSERT_FALSE(TiledMap::Parse(kFullMap, cut).Ok()) << "length " << length;
    }
}

}  // namespace
}  // namespace engine
