/*
 * Turns a Tiled JSON map into a TiledMap and answers questions about the result. Parse turns text
 * into JSON and hands it to FromJson, which runs a MapParser over the tree: map fields and
 * properties first, then tilesets, then layers with their objects and nested groups. The parser
 * and its helpers share one JsonReader that remembers failure, so the loops stop once it has
 * failed and FromJson passes on either a complete map or an error. Properties are stored with a
 * type tag and a matching value, which the typed getters check before falling back. The remaining
 * methods search the finished map and convert its pixel, y-down coordinates to world units.
 */
#include "engine/content/tiled_map.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/content/json_reader.h"
#include "engine/content/parse_json.h"
#include "engine/crypto/base64.h"

namespace engine {
namespace {

using nlohmann::json;

// Groups nest by recursion; a damaged or hostile file must not be able to blow the stack.
constexpr int kMaxGroupDepth = 32;

// Gives 0 to 15 for a hex digit of either case, and -1 for other characters, so callers must test
// the sign before combining digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Tiled may wrap long data; the decoder itself takes only the bare alphabet.
bool DecodeBase64(std::string_view text, std::vector<std::uint8_t>& out) {
    std::string bare;
    bare.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') bare += c;
    // Decodes only after the whitespace is gone. On failure out keeps what it held, and the caller
    // reports the error.
    auto decoded = crypto::Base64::Decode(bare);
    if (!decoded.ok) return false;
    out = std::move(decoded.value);
    return true;
}

// Names a layer for error messages without going through the reader, since the label is needed
// before the layer's fields are checked. A layer with id 3 and name "Walls" gives "layer 3
// 'Walls'"; without an integer id, the index stands in, as in "layer #0".
std::string LayerLabel(const json& j, std::size_t index) {
    std::string label = "layer ";
    auto id = j.find("id");
    if (id != j.end() && id->is_number_integer()) {
        label += std::to_string(id->get<std::int64_t>());
    } else {
        label += "#" + std::to_string(index);
    }
    auto name = j.find("name");
    if (name != j.end() && name->is_string()) label += " '" + name->get<std::string>() + "'";
    return label;
}

// Walks the JSON tree and fills the map structures. It holds only references to the reader and the
// loader, so both must outlive it; FromJson keeps it on the stack beside the reader for that
// reason. Methods may return half-filled values after a failure, which is harmless only because
// FromJson drops the whole map then.
class MapParser {
  public:
    MapParser(JsonReader& reader, const TiledTilesetLoader& loader) : r_(reader), loader_(loader) {}

    void ReadMap(const json& j, TiledMap& map) {
        if (!j.is_object()) {
            r_.Fail("", "the top level is not a JSON object");
            return;
        }
        const std::string type = r_.String(j, "type", "map", Need::Optional);
        // The Failed test keeps a "type" that could not be read from being reported again as a
        // wrong value. A missing "type" passes, because the fallback is "map".
        if (!r_.Failed() && type != "map") r_.Fail("type", "expected 'map', got '" + type + "'");
        map.width = r_.Int(j, "width", 0, Need::Required);
        map.height = r_.Int(j, "height", 0, Need::Required);
        // The lower bound of 1 matters beyond this line: the tile width becomes the default
        // pixelsPerUnit, which the world conversions divide by.
        map.tileWidth = r_.Int(j, "tilewidth", 0, Need::Required, 1);
        map.tileHeight = r_.Int(j, "tileheight", 0, Need::Required, 1);
        map.orientation = r_.String(j, "orientation", "orthogonal", Need::Optional);
        map.renderOrder = r_.String(j, "renderorder", "right-down", Need::Optional);
        map.className = r_.String(j, "class", "", Need::Optional);
        map.infinite = r_.Bool(j, "infinite", false, Need::Optional);
        ReadProperties(j, map.properties);
        // Stops before the derived values and the lists, which rely on the tile size, the infinite
        // flag and the properties read above.
        if (r_.Failed()) return;

        // By default one tile width is one world unit: with 32-pixel tiles, 64 pixels become 2
        // units. A map property named pixelsPerUnit overrides this, so the properties have to be
        // read first.
        map.pixelsPerUnit = map.tileWidth;
        if (const TiledProperty* ppu = map.properties.Find("pixelsPerUnit")) {
            auto scope = r_.Enter("property 'pixelsPerUnit'");
            // GetFloat also takes an int property, so 16 and 16.0 both work. For other types it
            // gives -1, but the type test below runs first and yields the more fitting message.
            const double value = map.properties.GetFloat("pixelsPerUnit", -1.0);
            if (ppu->type != TiledPropertyType::Int && ppu->type != TiledPropertyType::Float) {
                r_.Fail("value", "expected an int or float property");
            } else if (!(value > 0.0)) {
                r_.Fail("value", "must be greater than 0");
            } else {
                map.pixelsPerUnit = value;
            }
        }

        if (const json* sets = r_.Array(j, "tilesets", Need::Optional)) {
            for (std::size_t i = 0; i < sets->size() && !r_.Failed(); ++i) {
                auto scope = r_.Enter("tileset #" + std::to_string(i));
                map.tilesets.push_back(ReadTilesetRef((*sets)[i]));
            }
        }
        // The infinite flag is passed down because it decides, for tile layers at any depth,
        // whether tiles are read from chunks or from a single data array.
        if (const json* layers = r_.Array(j, "layers", Need::Required)) {
            ReadLayers(*layers, map.layers, map.infinite, 0);
        }
    }

  private:
    // Reads one list of sibling layers; ReadLayer calls back here for the children of a group with
    // depth one higher. The map's own list has depth 0, so lists down to depth 32 are read and one
    // at depth 33 fails.
    void ReadLayers(const json& arr, std::vector<TiledLayer>& out, bool infinite, int depth) {
        if (depth > kMaxGroupDepth) {
            r_.Fail("layers", "groups nested too deeply");
            return;
        }
        out.reserve(arr.size());
        for (std::size_t i = 0; i < arr.size() && !r_.Failed(); ++i) {
            const json& lj = arr[i];
            if (!lj.is_object()) {
                auto scope = r_.Enter("layer #" + std::to_string(i));
                // A layer that is not an object cannot be searched for an id or name, so it is
                // reported by index alone, before LayerLabel is called.
                r_.FailType("", "an object", lj);
                return;
            }
            auto scope = r_.Enter(LayerLabel(lj, i));
            out.push_back(ReadLayer(lj, infinite, depth));
        }
    }

    // Reads the fields shared by all kinds of layer, then lets "type" pick the kind and the part
    // of TiledLayer that gets filled: tiles or chunks, objects, image, or child layers.
    TiledLayer ReadLayer(const json& j, bool infinite, int depth) {
        TiledLayer layer;
        layer.id = r_.Int(j, "id", 0, Need::Optional);
        layer.name = r_.String(j, "name", "", Need::Optional);
        layer.className = r_.String(j, "class", "", Need::Optional);
        layer.visible = r_.Bool(j, "visible", true, Need::Optional);
        layer.opacity = r_.Number(j, "opacity", 1.0, Need::Optional);
        layer.offsetX = r_.Number(j, "offsetx", 0.0, Need::Optional);
        layer.offsetY = r_.Number(j, "offsety", 0.0, Need::Optional);
        ReadProperties(j, layer.properties);
        const std::string type = r_.String(j, "type", "", Need::Required);
        // Without this return a missing "type" would go on to the last branch below and be treated
        // as an unknown kind.
        if (r_.Failed()) return layer;

        if (type == "tilelayer") {
            layer.kind = TiledLayerKind::Tiles;
            ReadTileLayer(j, layer, infinite);
        } else if (type == "objectgroup") {
            layer.kind = TiledLayerKind::Objects;
            if (const json* objects = r_.Array(j, "objects", Need::Optional)) {
                layer.objects.reserve(objects->size());
                for (std::size_t i = 0; i < objects->size() && !r_.Failed(); ++i) {
                    layer.objects.push_back(ReadObject((*objects)[i], i));
                }
            }
        } else if (type == "imagelayer") {
            layer.kind = TiledLayerKind::Image;
            layer.image = r_.String(j, "image", "", Need::Optional);
        } else if (type == "group") {
            layer.kind = TiledLayerKind::Group;
            if (const json* children = r_.Array(j, "layers", Need::Optional)) {
                // Children keep their own offset, opacity and visibility as written. Nothing of
                // the group is folded into them here, so code that uses a nested layer has to
                // combine those values itself.
                ReadLayers(*children, layer.layers, infinite, depth + 1);
            }
        } else {
            r_.Fail("type", "unknown layer type '" + type + "'");
        }
        return layer;
    }

    // Checks the storage format before touching tile data, then reads either the chunks of an
    // infinite map or the one array of a fixed map. Only one of layer.chunks and layer.tiles is
    // filled.
    void ReadTileLayer(const json& j, TiledLayer& layer, bool infinite) {
        layer.width = r_.Int(j, "width", 0, Need::Required);
        layer.height = r_.Int(j, "height", 0, Need::Required);
        const std::string encoding = r_.String(j, "encoding", "csv", Need::Optional);
        const std::string compression = r_.String(j, "compression", "", Need::Optional);
        if (r_.Failed()) return;
        if (encoding != "csv" && encoding != "base64") {
            r_.Fail("encoding", "unknown encoding '" + encoding + "'");
            return;
        }
        // An absent or empty "compression" means plain data. Anything else is refused here,
        // because ReadTileData would take the compressed bytes for tile ids or report a confusing
        // size.
        if (!compression.empty()) {
            r_.Fail("compression",
                    "compressed tile data ('" + compression +
                        "') is not supported; save the map with the CSV or uncompressed Base64 "
                        "tile layer format");
            return;
        }
        if (infinite) {
            const json* chunks = r_.Array(j, "chunks", Need::Required);
            if (!chunks) return;
            for (std::size_t i = 0; i < chunks->size() && !r_.Failed(); ++i) {
                auto scope = r_.Enter("chunk #" + std::to_string(i));
                const json& cj = (*chunks)[i];
                if (!cj.is_object()) {
                    r_.FailType("", "an object", cj);
                    return;
                }
                TiledChunk chunk;
                // An infinite map can grow left of and above its origin, so chunk positions may be
                // negative and the lower bound is opened to the smallest int. Chunk sizes keep the
                // reader's usual bound.
                chunk.x = r_.Int(cj, "x", 0, Need::Required, std::numeric_limits<int>::min());
                chunk.y = r_.Int(cj, "y", 0, Need::Required, std::numeric_limits<int>::min());
                chunk.width = r_.Int(cj, "width", 0, Need::Required);
                chunk.height = r_.Int(cj, "height", 0, Need::Required);
                ReadTileData(cj, encoding, chunk.width, chunk.height, chunk.tiles);
                layer.chunks.push_back(std::move(chunk));
            }
        } else {
            ReadTileData(j, encoding, layer.width, layer.height, layer.tiles);
        }
    }

    // Fills out with width * height tiles in the order of the file, from a JSON array for "csv" or
    // from packed bytes for "base64". The caller has already limited encoding to these two, so
    // whatever is not csv is treated as base64.
    void ReadTileData(const json& j, const std::string& encoding, int width, int height,
                      std::vector<TiledTile>& out) {
        const json* data = r_.Member(j, "data", Need::Required);
        if (!data || r_.Failed()) return;
        // Multiplied in 64 bits because the product can exceed an int: 70000 by 70000 is
        // 4900000000.
        const auto expected =
            static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
        if (encoding == "csv") {
            if (!data->is_array()) {
                r_.FailType("data", "an array of tile ids", *data);
                return;
            }
            // The count is compared before anything is reserved, so a wrong width or height in the
            // file ends in an error and not in a large allocation. It also lets later code index
            // the tiles by row and column.
            if (data->size() != expected) {
                r_.Fail("data", "has " + std::to_string(data->size()) + " tiles, expected " +
                                    std::to_string(expected) + " (width * height)");
                return;
            }
            out.reserve(data->size());
            for (std::size_t i = 0; i < data->size(); ++i) {
                const json& v = (*data)[i];
                // Negative and fractional numbers fail the unsigned test. The value is read as 64
                // bits and compared with the 32-bit limit before the cast, which would otherwise
                // cut a larger number down to some other valid-looking id.
                if (!v.is_number_unsigned() || v.get<std::uint64_t>() > 0xFFFFFFFFull) {
                    r_.Fail("data", "entry " + std::to_string(i) + " is not a tile id");
                    return;
                }
                out.push_back(
                    TiledTile::FromRaw(static_cast<std::uint32_t>(v.get<std::uint64_t>())));
            }
            return;
        }
        if (!data->is_string()) {
            r_.FailType("data", "a base64 string", *data);
            return;
        }
        std::vector<std::uint8_t> bytes;
        if (!DecodeBase64(data->get_ref<const std::string&>(), bytes)) {
            r_.Fail("data", "invalid base64");
            return;
        }
        // Each tile takes four bytes, so a layer of 10 by 5 tiles must decode to exactly 200.
        if (bytes.size() != expected * 4) {
            r_.Fail("data", "decodes to " + std::to_string(bytes.size()) + " bytes, expected " +
                                std::to_string(expected * 4) + " (4 per tile)");
            return;
        }
        out.reserve(static_cast<std::size_t>(expected));
        // Takes four bytes per step, lowest first: 01 02 00 00 gives 1 + 2 * 256 = 513. The casts
        // come before the shifts because a byte would otherwise be promoted to signed int, and
        // shifting a high byte by 24 could reach the sign bit.
        for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
            // Tiled writes little-endian 32-bit ids.
            const std::uint32_t raw = static_cast<std::uint32_t>(bytes[i]) |
                                      static_cast<std::uint32_t>(bytes[i + 1]) << 8 |
                                      static_cast<std::uint32_t>(bytes[i + 2]) << 16 |
                                      static_cast<std::uint32_t>(bytes[i + 3]) << 24;
            out.push_back(TiledTile::FromRaw(raw));
        }
    }

    // Reads one map object: identity and placement first, then its shape, chosen by which key is
    // present. Positions, sizes and rotation stay in Tiled's pixels and clockwise degrees; the
    // TiledMap conversion methods are applied by whoever uses them.
    TiledObject ReadObject(const json& j, std::size_t index) {
        TiledObject obj;
        // The label starts from the index and is replaced by the id when there is one, so even an
        // entry that is not an object can be named in the error.
        std::string label = "object #" + std::to_string(index);
        if (j.is_object()) {
            auto id = j.find("id");
            if (id != j.end() && id->is_number_integer()) {
                label = "object " + std::to_string(id->get<std::int64_t>());
            }
        }
        auto scope = r_.Enter(label);
        if (!j.is_object()) {
            r_.FailType("", "an object", j);
            return obj;
        }
        obj.id = r_.Int(j, "id", 0, Need::Required);
        obj.name = r_.String(j, "name", "", Need::Optional);
        // Tiled 1.8 and earlier write the class as "type", 1.9 as "class", 1.10 and later
        // "type" again: a map re-saved by any of them keeps its objects.
        obj.className = r_.String(j, "type", "", Need::Optional);
        // "type" wins when both keys hold text; "class" is consulted only when "type" is missing
        // or empty.
        if (obj.className.empty()) obj.className = r_.String(j, "class", "", Need::Optional);
        obj.x = r_.Number(j, "x", 0.0, Need::Optional);
        obj.y = r_.Number(j, "y", 0.0, Need::Optional);
        obj.width = r_.Number(j, "width", 0.0, Need::Optional);
        obj.height = r_.Number(j, "height", 0.0, Need::Optional);
        obj.rotation = r_.Number(j, "rotation", 0.0, Need::Optional);
        obj.visible = r_.Bool(j, "visible", true, Need::Optional);
        obj.templatePath = r_.String(j, "template", "", Need::Optional);
        ReadProperties(j, obj.properties);

        // The first matching key decides, so an object with a gid is a tile even if other shape
        // keys are there. An object with none of them, which is how Tiled writes a rectangle,
        // keeps the default shape of TiledObject.
        if (j.contains("gid")) {
            obj.shape = TiledShape::Tile;
            // Read as a 64-bit integer up to the full 32-bit range, because the flip flags sit in
            // the same number as the id and can push it past the largest int.
            const auto raw = r_.Integer(j, "gid", 0, Need::Required, 0, 0xFFFFFFFFll);
            obj.tile = TiledTile::FromRaw(static_cast<std::uint32_t>(raw));
        } else if (j.contains("polygon")) {
            obj.shape = TiledShape::Polygon;
            ReadPoints(j, "polygon", obj.points);
        } else if (j.contains("polyline")) {
            obj.shape = TiledShape::Polyline;
            // Points mark "point" and "ellipse" with a bool, not a list, so the next two branches
            // test the value: "point": false does not count as a point.
            ReadPoints(j, "polyline", obj.points);
        } else if (r_.Bool(j, "point", false, Need::Optional)) {
            obj.shape = TiledShape::Point;
        } else if (r_.Bool(j, "ellipse", false, Need::Optional)) {
            obj.shape = TiledShape::Ellipse;
        } else if (const json* text = r_.Object(j, "text", Need::Optional)) {
            obj.shape = TiledShape::Text;
            obj.text = r_.String(*text, "text", "", Need::Optional);
        }
        return obj;
    }

    // Copies the points as the file has them. Tiled stores them relative to the object, and the
    // object's x, y and rotation are not applied here.
    void ReadPoints(const json& j, const char* key, std::vector<TiledPoint>& out) {
        const json* arr = r_.Array(j, key, Need::Required);
        if (!arr) return;
        out.reserve(arr->size());
        for (std::size_t i = 0; i < arr->size() && !r_.Failed(); ++i) {
            const json& p = (*arr)[i];
            if (!p.is_object()) {
                r_.Fail(key, "point " + std::to_string(i) + " is not an object");
                return;
            }
            auto scope = r_.Enter(std::string(key) + " point " + std::to_string(i));
            TiledPoint point;
            point.x = r_.Number(p, "x", 0.0, Need::Required);
            point.y = r_.Number(p, "y", 0.0, Need::Required);
            out.push_back(point);
        }
    }

    // Reads one entry of the map's tileset list. Without a "source" the tileset is embedded and
    // its body is in the same object; with one, the body comes from the text the loader returns.
    // The first gid is always taken from the map, as an external tileset does not know where a map
    // places it.
    TiledTileset ReadTilesetRef(const json& j) {
        TiledTileset set;
        if (!j.is_object()) {
            r_.FailType("", "an object", j);
            return set;
        }
        set.firstGid = static_cast<std::uint32_t>(
            r_.Integer(j, "firstgid", 1, Need::Required, 1, TiledTile::kFlagMask - 1));
        set.source = r_.String(j, "source", "", Need::Optional);
        if (r_.Failed()) return set;
        if (set.source.empty()) {
            ReadTilesetBody(j, set);
            return set;
        }
        // With no loader the reference is still accepted, carrying only firstGid and source, so a
        // map can be read without access to its tilesets. The loaded flag is then not set by this
        // parser.
        if (!loader_) return set;
        auto scope = r_.Enter("external tileset '" + set.source + "'");
        std::optional<std::string> text = loader_(set.source);
        if (!text) {
            r_.Fail("source", "could not be loaded");
            return set;
        }
        json external = ParseJson(*text);
        // A discarded value is how the JSON library marks text that did not parse; valid JSON that
        // is not an object is refused with the same message.
        if (external.is_discarded() || !external.is_object()) {
            r_.Fail("", "not a JSON tileset (.tsj)");
            return set;
        }
        const std::string type = r_.String(external, "type", "tileset", Need::Optional);
        if (!r_.Failed() && type != "tileset") {
            r_.Fail("type", "expected 'tileset', got '" + type + "'");
        }
        ReadTilesetBody(external, set);
        return set;
    }

    // Shared by embedded and external tilesets, so it must not touch firstGid or source, which
    // ReadTilesetRef has already set.
    void ReadTilesetBody(const json& j, TiledTileset& set) {
        set.name = r_.String(j, "name", "", Need::Optional);
        set.className = r_.String(j, "class", "", Need::Optional);
        set.tileWidth = r_.Int(j, "tilewidth", 0, Need::Optional);
        set.tileHeight = r_.Int(j, "tileheight", 0, Need::Optional);
        set.tileCount = r_.Int(j, "tilecount", 0, Need::Optional);
        set.columns = r_.Int(j, "columns", 0, Need::Optional);
        set.margin = r_.Int(j, "margin", 0, Need::Optional);
        set.spacing = r_.Int(j, "spacing", 0, Need::Optional);
        set.image = r_.String(j, "image", "", Need::Optional);
        set.imageWidth = r_.Int(j, "imagewidth", 0, Need::Optional);
        set.imageHeight = r_.Int(j, "imageheight", 0, Need::Optional);
        ReadProperties(j, set.properties);
        if (const json* tiles = r_.Array(j, "tiles", Need::Optional)) {
            for (std::size_t i = 0; i < tiles->size() && !r_.Failed(); ++i) {
                const json& tj = (*tiles)[i];
                auto scope = r_.Enter("tile #" + std::to_string(i));
                if (!tj.is_object()) {
                    r_.FailType("", "an object", tj);
                    return;
                }
                TiledTileInfo info;
                // The id is local to the tileset, counted from its own first tile and not from the
                // map's gids. Tiled lists only tiles that carry extra data, so a position in
                // set.tiles is not a tile id.
                info.id = r_.Int(tj, "id", 0, Need::Required);
                info.className = r_.String(tj, "type", "", Need::Optional);
                if (info.className.empty()) {
                    info.className = r_.String(tj, "class", "", Need::Optional);
                }
                ReadProperties(tj, info.properties);
                set.tiles.push_back(std::move(info));
            }
        }
        // Reflects the shared reader, so a wrong "type" in an external tileset, reported before
        // this body was read, also leaves loaded false.
        set.loaded = !r_.Failed();
    }

    // Appends the entries of a "properties" array, used alike for maps, layers, objects, tilesets
    // and tiles. A missing array is normal and leaves the list empty.
    void ReadProperties(const json& j, TiledProperties& out) {
        const json* arr = r_.Array(j, "properties", Need::Optional);
        if (!arr) return;
        out.items.reserve(arr->size());
        for (std::size_t i = 0; i < arr->size() && !r_.Failed(); ++i) {
            const json& pj = (*arr)[i];
            if (!pj.is_object()) {
                auto scope = r_.Enter("property #" + std::to_string(i));
                r_.FailType("", "an object", pj);
                return;
            }
            TiledProperty prop;
            prop.name = r_.String(pj, "name", "", Need::Required);
            // The name has to be known good before it is used in the label for the errors that
            // follow.
            if (r_.Failed()) return;
            auto scope = r_.Enter("property '" + prop.name + "'");
            prop.propertyType = r_.String(pj, "propertytype", "", Need::Optional);
            const std::string type = r_.String(pj, "type", "string", Need::Optional);
            const json* value = r_.Member(pj, "value", Need::Required);
            if (!value || r_.Failed()) return;
            ReadPropertyValue(type, *value, prop, 0);
            out.items.push_back(std::move(prop));
        }
    }

    // Sets prop.type and stores the matching kind of value; the getters depend on the two
    // agreeing, so a new type needs both here and a getter that asks for both. Class values
    // recurse, one level deeper per class.
    void ReadPropertyValue(const std::string& type, const json& v, TiledProperty& prop, int depth) {
        if (type == "string" || type == "file") {
            prop.type = type == "string" ? TiledPropertyType::String : TiledPropertyType::File;
            if (!v.is_string()) return r_.FailType("value", "a string", v);
            prop.value = v.get<std::string>();
        } else if (type == "int") {
            prop.type = TiledPropertyType::Int;
            if (!v.is_number_integer()) return r_.FailType("value", "an integer", v);
            // The library keeps non-negative numbers as unsigned, so they are compared as
            // unsigned. Read as signed, 18446744073709551615 would turn into -1 and pass as in
            // range.
            const bool fits = v.is_number_unsigned()
                                  ? v.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                                  : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                        v.get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (!fits) return r_.Fail("value", "integer out of range");
            prop.value = static_cast<int>(v.get<std::int64_t>());
        } else if (type == "float") {
            prop.type = TiledPropertyType::Float;
            if (!v.is_number() || !std::isfinite(v.get<double>())) {
                return r_.FailType("value", "a number", v);
            }
            prop.value = v.get<double>();
        } else if (type == "bool") {
            prop.type = TiledPropertyType::Bool;
            if (!v.is_boolean()) return r_.FailType("value", "a bool", v);
            prop.value = v.get<bool>();
        } else if (type == "color") {
            prop.type = TiledPropertyType::Color;
            TiledColor color;
            if (!v.is_string()) return r_.FailType("value", "a colour string", v);
            if (!TiledColor::FromString(v.get_ref<const std::string&>(), color)) {
                return r_.Fail("value", "'" + v.get<std::string>() + "' is not #AARRGGBB");
            }
            prop.value = color;
        } else if (type == "object") {
            prop.type = TiledPropertyType::Object;
            // Zero is allowed, as Tiled writes it for a reference that is not set. An unsigned
            // value too big for 64-bit signed wraps to a negative one and is refused by the first
            // test.
            if (!v.is_number_integer() || v.get<std::int64_t>() < 0 ||
                v.get<std::int64_t>() > std::numeric_limits<int>::max()) {
                return r_.FailType("value", "an object id", v);
            }
            prop.value = TiledObjectRef{static_cast<int>(v.get<std::int64_t>())};
        } else if (type == "class") {
            prop.type = TiledPropertyType::Class;
            if (!v.is_object()) return r_.FailType("value", "an object of class members", v);
            if (depth > kMaxGroupDepth) return r_.Fail("value", "classes nested too deeply");
            TiledProperties members;
            // Tiled writes class members as plain JSON without type names, so the type is inferred
            // from the value. A colour or file member therefore becomes a String, an object
            // reference an Int, and a float written as 2 an Int too.
            for (auto it = v.begin(); it != v.end() && !r_.Failed(); ++it) {
                TiledProperty member;
                member.name = it.key();
                auto scope = r_.Enter("member '" + member.name + "'");
                const json& mv = it.value();
                std::string memberType;
                if (mv.is_string()) {
                    memberType = "string";
                } else if (mv.is_boolean()) {
                    memberType = "bool";
                } else if (mv.is_number_integer()) {
                    memberType = "int";
                } else if (mv.is_number()) {
                    memberType = "float";
                } else if (mv.is_object()) {
                    memberType = "class";
                } else {
                    // Reached for null and arrays, which match no property type.
                    return r_.FailType("value", "a string, number, bool or object", mv);
                }
                ReadPropertyValue(memberType, mv, member, depth + 1);
                members.items.push_back(std::move(member));
            }
            prop.value = std::move(members);
        } else {
            r_.Fail("type", "unknown property type '" + type + "'");
        }
    }

    JsonReader& r_;
    const TiledTilesetLoader& loader_;
};

// Finds a property by name and returns its value only if the type is one of those listed and the
// variant really holds a T. The first property with the name settles it: if its type does not fit,
// the result is null and later duplicates are not looked at.
template <typename T>
const T* FindIn(const std::vector<TiledProperty>& items, std::string_view name,
                std::initializer_list<TiledPropertyType> types) {
    for (const TiledProperty& p : items) {
        if (p.name != name) continue;
        if (std::find(types.begin(), types.end(), p.type) == types.end()) return nullptr;
        return std::get_if<T>(&p.value);
    }
    return nullptr;
}

// Searches depth first in file order, testing a group before its children. With a group "A"
// holding "Walls" followed by a top-level "Walls", the one inside "A" is returned.
const TiledLayer* FindLayerIn(const std::vector<TiledLayer>& layers, std::string_view name) {
    for (const TiledLayer& layer : layers) {
        if (layer.name == name) return &layer;
        if (const TiledLayer* found = FindLayerIn(layer.layers, name)) return found;
    }
    return nullptr;
}

// Goes through all layers whatever their visibility, finishing a layer's own objects before its
// children. The result points into the map and is valid only while those vectors stay unchanged.
const TiledObject* FindObjectIn(const std::vector<TiledLayer>& layers, int id) {
    for (const TiledLayer& layer : layers) {
        for (const TiledObject& obj : layer.objects) {
            if (obj.id == id) return &obj;
        }
        if (const TiledObject* found = FindObjectIn(layer.layers, id)) return found;
    }
    return nullptr;
}

}  // namespace

// Accepts #RRGGBB and #AARRGGBB. Empty text succeeds with a default TiledColor, which is how Tiled
// stores an unset colour. On failure out is left as it was, since bytes are collected separately
// and copied at the end.
bool TiledColor::FromString(std::string_view text, TiledColor& out) {
    if (text.empty()) {
        out = TiledColor{};
        return true;
    }
    if (text.front() != '#' || (text.size() != 7 && text.size() != 9)) return false;
    // Ordered alpha, red, green, blue, with alpha preset to opaque for the short form.
    std::uint8_t bytes[4] = {255, 0, 0, 0};
    const std::size_t count = (text.size() - 1) / 2;
    // Six digits skip the alpha slot: "#FF8000" gives count 3 and bytes 255, 255, 128, 0. Eight
    // digits start at alpha: "#80FF0000" gives 128, 255, 0, 0.
    std::uint8_t* dest = count == 4 ? bytes : bytes + 1;
    for (std::size_t i = 0; i < count; ++i) {
        const int hi = HexDigit(text[1 + 2 * i]);
        const int lo = HexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        dest[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    out = TiledColor{bytes[0], bytes[1], bytes[2], bytes[3]};
    return true;
}

// Returns the first property with the name, whatever its type. The pointer is into items, so
// adding properties may invalidate it.
const TiledProperty* TiledProperties::Find(std::string_view name) const {
    for (const TiledProperty& p : items) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

std::string TiledProperties::GetString(std::string_view name, std::string_view fallback) const {
    const auto* v =
        FindIn<std::string>(items, name, {TiledPropertyType::String, TiledPropertyType::File});
    return v ? *v : std::string(fallback);
}

// An object reference also counts as an int and gives the object's id. Floats are not rounded;
// they give the fallback.
int TiledProperties::GetInt(std::string_view name, int fallback) const {
    if (const auto* v = FindIn<int>(items, name, {TiledPropertyType::Int})) return *v;
    if (const auto* v = FindIn<TiledObjectRef>(items, name, {TiledPropertyType::Object})) {
        return v->id;
    }
    return fallback;
}

// Int is accepted too, because a whole number in a class member is stored as Int even where a
// float was meant.
double TiledProperties::GetFloat(std::string_view name, double fallback) const {
    if (const auto* v = FindIn<double>(items, name, {TiledPropertyType::Float})) return *v;
    if (const auto* v = FindIn<int>(items, name, {TiledPropertyType::Int})) return *v;
    return fallback;
}

bool TiledProperties::GetBool(std::string_view name, bool fallback) const {
    const auto* v = FindIn<bool>(items, name, {TiledPropertyType::Bool});
    return v ? *v : fallback;
}

// Strings are tried as well, since colours inside class members are stored as String.
TiledColor TiledProperties::GetColor(std::string_view name, TiledColor fallback) const {
    if (const auto* v = FindIn<TiledColor>(items, name, {TiledPropertyType::Color})) return *v;
    if (const auto* s = FindIn<std::string>(items, name, {TiledPropertyType::String})) {
        TiledColor parsed;
        // An empty or malformed string gives the fallback; without the empty test, FromString
        // would succeed and return the default colour instead.
        if (!s->empty() && TiledColor::FromString(*s, parsed)) return parsed;
    }
    return fallback;
}

// Null means that the property is absent or not a class. The members belong to this object and go
// away with it.
const TiledProperties* TiledProperties::GetClass(std::string_view name) const {
    return FindIn<TiledProperties>(items, name, {TiledPropertyType::Class});
}

// Splits the number from the file into the plain id and its flags. Tileset lookups need the plain
// gid, so raw numbers should pass through here first.
TiledTile TiledTile::FromRaw(std::uint32_t raw) {
    TiledTile tile;
    tile.gid = raw & ~kFlagMask;
    tile.flipHorizontal = (raw & kFlipHorizontal) != 0;
    tile.flipVertical = (raw & kFlipVertical) != 0;
    tile.flipDiagonal = (raw & kFlipDiagonal) != 0;
    tile.rotateHex120 = (raw & kRotateHex120) != 0;
    return tile;
}

// Handles only text that is not valid JSON; the structure is checked in FromJson, which can also
// be called directly with a tree that is already parsed.
TiledMapResult TiledMap::Parse(std::string_view text, const TiledTilesetLoader& loader) {
    TiledMapResult result;
    std::string parseError;
    const json root = ParseJson(text, &parseError);
    if (root.is_discarded()) {
        result.error = "tiled map: " + parseError;
        return result;
    }
    return FromJson(root, loader);
}

TiledMapResult TiledMap::FromJson(const json& root, const TiledTilesetLoader& loader) {
    TiledMapResult result;
    JsonReader reader("tiled map");
    MapParser parser(reader, loader);
    TiledMap map;
    parser.ReadMap(root, map);
    // The single place where failure is decided. The partly filled local map is dropped, so
    // result.map is set only when every part was read.
    if (reader.Failed()) {
        result.error = reader.Error();
        return result;
    }
    result.map = std::move(map);
    return result;
}

// Scales to world units and flips y, because Tiled measures down from the top and the world up
// from the bottom edge. For 10 rows of 32 pixels at 32 pixels per unit, (64, 96) becomes (2, (320
// - 96) / 32) = (2, 7).
TiledPoint TiledMap::PixelsToWorld(double x, double y) const {
    const double mapHeightPixels = static_cast<double>(height) * tileHeight;
    return TiledPoint{x / pixelsPerUnit, (mapHeightPixels - y) / pixelsPerUnit};
}

double TiledMap::PixelLengthToWorld(double pixels) const {
    return pixels / pixelsPerUnit;
}

// Tiled turns clockwise in degrees; the result is counter-clockwise radians, so the sign changes
// along with the y axis: 90 becomes about -1.571.
double TiledMap::RotationToWorld(double degreesClockwise) {
    return -degreesClockwise * std::numbers::pi / 180.0;
}

const TiledLayer* TiledMap::FindLayer(std::string_view name) const {
    return FindLayerIn(layers, name);
}

const TiledObject* TiledMap::FindObject(int id) const {
    return FindObjectIn(layers, id);
}

// Picks the tileset with the highest firstGid not above gid, so the list need not be sorted. With
// first gids 1 and 101, gid 150 belongs to the second, as its local tile 49. Gid 0 means an empty
// cell and gives null; flags must already be removed.
const TiledTileset* TiledMap::FindTileset(std::uint32_t gid) const {
    const TiledTileset* best = nullptr;
    if (gid == 0) return nullptr;
    for (const TiledTileset& set : tilesets) {
        if (set.firstGid <= gid && (!best || set.firstGid > best->firstGid)) best = &set;
    }
    return best;
}

}  // namespace engine
