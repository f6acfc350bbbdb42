#pragma once
// Loader for levels saved by the Tiled editor in its JSON map format (.tmj, Tiled 1.9 and later;
// older 1.2+ files load too). The result is plain data: no engine objects are made here, the
// level builder walks the structs and creates what the objects' classes name.
//
// Units and axes: everything in TiledMap/TiledLayer/TiledObject is exactly as Tiled stores it:
// pixels, origin at the map's top-left corner, y pointing DOWN, rotation in degrees CLOCKWISE.
// Our world is in units with y pointing UP. Convert with PixelsToWorld / PixelLengthToWorld /
// RotationToWorld:
//   world.x = x / pixelsPerUnit
//   world.y = (height * tileHeight - y) / pixelsPerUnit     (the map's bottom edge is y = 0)
//   angle   = -degreesClockwise * pi / 180                  (radians, counter-clockwise)
// pixelsPerUnit comes from the map property "pixelsPerUnit" (int or float, > 0); without it one
// tile is one unit (pixelsPerUnit = tileWidth).
// Tiled's anchors, which the caller must take into account when placing things:
//   - rectangles, ellipses, text: (x, y) is the top-left corner, the object rotates around it;
//   - tile objects (gid != 0): (x, y) is the bottom-left corner;
//   - points, polygons, polylines: (x, y) is the origin, polygon points are relative to it.
// Layer offsets (offsetX/offsetY) are not applied to objects or tiles; add them if a map uses them.
//
// Tile ids: Tiled keeps flip flags in the top four bits of every gid. They are masked off when
// loading and kept as flags in TiledTile (layer cells and tile objects alike), so `gid` is always
// the plain global tile id (0 = empty cell).
//
// Errors: Parse never throws and never crashes on damaged input; it returns an error text that
// names the place (layer id and name, object id, tileset, property) and the field. Only the first
// error is reported.
//
// Threading: Parse is a pure function of its inputs and may run on any thread; the tileset loader
// callback runs on the calling thread, synchronously, once per external tileset.

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

struct TiledProperty;
struct TiledMapResult;

// A colour as Tiled writes it ("#AARRGGBB" or "#RRGGBB"; an unset colour is "" and reads as
// all zeroes).
struct TiledColor {
    std::uint8_t a = 0;
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    // Parses "#AARRGGBB", "#RRGGBB" (alpha 255) or "" (all zero). False on anything else.
    static bool FromString(std::string_view text, TiledColor& out);
    bool operator==(const TiledColor&) const = default;
};

// Value of an "object" property: the id of another object in the same map (0 = none).
struct TiledObjectRef {
    int id = 0;
    bool operator==(const TiledObjectRef&) const = default;
};

enum class TiledPropertyType { String, Int, Float, Bool, Color, File, Object, Class };

// A list of custom properties, in file order, with typed look-ups that fall back to a default
// when the property is missing or has another type.
struct TiledProperties {
    std::vector<TiledProperty> items;

    const TiledProperty* Find(std::string_view name) const;
    // String and File properties.
    std::string GetString(std::string_view name, std::string_view fallback = {}) const;
    // Int and Object properties.
    int GetInt(std::string_view name, int fallback) const;
    // Float and Int properties.
    double GetFloat(std::string_view name, double fallback) const;
    bool GetBool(std::string_view name, bool fallback) const;
    // Color properties, and String properties holding a colour (class members carry colours as
    // strings, see TiledProperty).
    TiledColor GetColor(std::string_view name, TiledColor fallback = {}) const;
    // Members of a Class property; nullptr when missing or not a class.
    const TiledProperties* GetClass(std::string_view name) const;
};

// One custom property. `value` holds: std::string for String and File, int for Int, double for
// Float, bool for Bool, TiledColor, TiledObjectRef, and TiledProperties (the members) for Class.
// Class members carry no declared type in the map file (the types live in the Tiled project), so
// their type follows the JSON value: string -> String, integer -> Int, other number -> Float,
// bool -> Bool, object -> Class. Tiled leaves out members that keep their default value.
struct TiledProperty {
    std::string name;
    TiledPropertyType type = TiledPropertyType::String;
    std::string propertyType;  // custom type name ("propertytype") of class and enum values
    std::variant<std::string, int, double, bool, TiledColor, TiledObjectRef, TiledProperties> value;
};

// One tile reference with its flip flags split off.
struct TiledTile {
    static constexpr std::uint32_t kFlipHorizontal = 0x80000000u;
    static constexpr std::uint32_t kFlipVertical = 0x40000000u;
    static constexpr std::uint32_t kFlipDiagonal = 0x20000000u;
    static constexpr std::uint32_t kRotateHex120 = 0x10000000u;
    static constexpr std::uint32_t kFlagMask = 0xF0000000u;

    std::uint32_t gid = 0;  // global tile id without flags; 0 = no tile
    bool flipHorizontal = false;
    bool flipVertical = false;
    bool flipDiagonal = false;
    bool rotateHex120 = false;

    static TiledTile FromRaw(std::uint32_t raw);
    bool operator==(const TiledTile&) const = default;
};

struct TiledPoint {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const TiledPoint&) const = default;
};

enum class TiledShape { Rectangle, Ellipse, Point, Polygon, Polyline, Tile, Text };

struct TiledObject {
    int id = 0;
    std::string name;
    std::string className;  // "type" in the file (Tiled 1.10+ and 1.8-), "class" in Tiled 1.9
    TiledShape shape = TiledShape::Rectangle;
    double x = 0.0;  // pixels, y down; see the anchors in the file comment
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    double rotation = 0.0;  // degrees, clockwise
    bool visible = true;
    std::vector<TiledPoint> points;  // Polygon/Polyline, relative to (x, y)
    TiledTile tile;                  // Tile objects
    std::string text;                // Text objects
    std::string templatePath;        // a template instance not expanded (TiledTemplates)
    TiledProperties properties;
};

// Tile data of infinite maps comes in chunks; x/y are in tiles and may be negative.
struct TiledChunk {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<TiledTile> tiles;  // row-major, width * height
};

enum class TiledLayerKind { Tiles, Objects, Image, Group };

struct TiledLayer {
    TiledLayerKind kind = TiledLayerKind::Tiles;
    int id = 0;
    std::string name;
    std::string className;
    bool visible = true;
    double opacity = 1.0;
    double offsetX = 0.0;  // pixels
    double offsetY = 0.0;
    TiledProperties properties;

    // Tiles
    int width = 0;  // in tiles
    int height = 0;
    std::vector<TiledTile> tiles;    // row-major, width * height (finite maps)
    std::vector<TiledChunk> chunks;  // infinite maps
    // Objects
    std::vector<TiledObject> objects;
    // Image
    std::string image;
    // Group
    std::vector<TiledLayer> layers;
};

struct TiledTileInfo {
    int id = 0;  // local id within the tileset
    std::string className;
    TiledProperties properties;
};

struct TiledTileset {
    std::uint32_t firstGid = 1;
    std::string source;   // external tileset file as written in the map ("" when inline)
    bool loaded = false;  // false: external and no loader was given, only firstGid/source are set
    std::string name;
    std::string className;
    int tileWidth = 0;
    int tileHeight = 0;
    int tileCount = 0;
    int columns = 0;
    int margin = 0;
    int spacing = 0;
    std::string image;
    int imageWidth = 0;
    int imageHeight = 0;
    TiledProperties properties;
    std::vector<TiledTileInfo> tiles;  // only tiles that carry a class or properties
};

// Reads the text of an external tileset (.tsj, Tiled's JSON tileset format) named by a map's
// "source" field, relative to the map as the caller sees fit. Return nullopt if it cannot be read.
using TiledTilesetLoader = std::function<std::optional<std::string>(const std::string& source)>;

struct TiledMap {
    int width = 0;  // in tiles
    int height = 0;
    int tileWidth = 0;  // pixels
    int tileHeight = 0;
    std::string orientation = "orthogonal";
    std::string renderOrder = "right-down";
    std::string className;
    bool infinite = false;
    double pixelsPerUnit = 1.0;  // resolved at load, see the file comment
    TiledProperties properties;
    std::vector<TiledTileset> tilesets;  // in file order (ascending firstGid in Tiled's output)
    std::vector<TiledLayer> layers;      // bottom to top, groups nested

    // Parses a .tmj text. External tilesets are read through `loader`; without one they stay
    // unloaded (TiledTileset::loaded == false) and that is not an error.
    static TiledMapResult Parse(std::string_view json, const TiledTilesetLoader& loader = nullptr);
    // The same from a document already parsed (with ParseJson), e.g. after its templates
    // were expanded (TiledTemplates).
    static TiledMapResult FromJson(const nlohmann::json& document,
                                   const TiledTilesetLoader& loader = nullptr);

    // Tiled pixel position (y down) to world units (y up), see the file comment.
    TiledPoint PixelsToWorld(double x, double y) const;
    double PixelLengthToWorld(double pixels) const;
    // Tiled's clockwise degrees to our counter-clockwise radians.
    static double RotationToWorld(double degreesClockwise);

    // Depth-first through groups, first match; nullptr when absent.
    const TiledLayer* FindLayer(std::string_view name) const;
    const TiledObject* FindObject(int id) const;
    // The tileset a gid belongs to (largest firstGid <= gid); nullptr for 0 or no tileset.
    const TiledTileset* FindTileset(std::uint32_t gid) const;
};

struct TiledMapResult {
    std::optional<TiledMap> map;  // set on success
    std::string error;            // set on failure: "tiled map: <place>: field '<f>': <problem>"

    bool Ok() const { return map.has_value(); }
};

}  // namespace engine
