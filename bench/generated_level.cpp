#include "bench/generated_level.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace bench {
namespace fs = std::filesystem;

namespace {

using nlohmann::json;

constexpr float kPixelsPerUnit = 32.0f;
constexpr float kFloorTop = 2.0f;    // the ball's floor
constexpr float kGridBottom = 7.0f;  // first row of the crowd, above anything the ball reaches
constexpr float kCellWidth = 6.0f;
constexpr float kCellHeight = 5.0f;
constexpr float kCoinSpacing = 2.0f;
constexpr int kCellsPerFloor = 5;

const char* const kMonsters[] = {"ObjectMonsterStatic",     "ObjectMonsterMoveFlat",
                                 "ObjectMonsterMoveUpDown", "ObjectMonsterFly1",
                                 "ObjectMonsterFly2",       "ObjectMonsterFollow"};

// Objects in world units (y up), turned into Tiled's pixels (y down from the map's top).
class MapWriter {
  public:
    explicit MapWriter(float heightUnits) : m_height(heightUnits) {}

    void Rect(const char* type, float x0, float y0, float x1, float y1) {
        json o = Base(type, x0, y1);
        o["width"] = (x1 - x0) * kPixelsPerUnit;
        o["height"] = (y1 - y0) * kPixelsPerUnit;
        m_objects.push_back(std::move(o));
    }
    json& Point(const char* type, float x, float y) {
        json o = Base(type, x, y);
        o["point"] = true;
        m_objects.push_back(std::move(o));
        return m_objects.back();
    }
    // A route from (x, y) to (x + dx, y) for a flyer.
    void Route(const char* type, float x, float y, float dx) {
        json o = Base(type, x, y);
        o["polyline"] = json::array({{{"x", 0}, {"y", 0}}, {{"x", dx * kPixelsPerUnit}, {"y", 0}}});
        m_objects.push_back(std::move(o));
    }
    size_t count() const { return m_objects.size(); }

    json Map(float widthUnits) const {
        json layer = {{"id", 1},         {"name", "level"},     {"type", "objectgroup"},
                      {"visible", true}, {"opacity", 1},        {"x", 0},
                      {"y", 0},          {"objects", m_objects}};
        return {{"type", "map"},
                {"orientation", "orthogonal"},
                {"renderorder", "right-down"},
                {"infinite", false},
                {"width", static_cast<int>(std::ceil(widthUnits))},
                {"height", static_cast<int>(std::ceil(m_height))},
                {"tilewidth", 32},
                {"tileheight", 32},
                {"nextlayerid", 2},
                {"nextobjectid", m_nextId},
                {"tilesets", json::array()},
                {"layers", json::array({layer})}};
    }

  private:
    json Base(const char* type, float x, float yTop) {
        return {{"id", m_nextId++},
                {"name", ""},
                {"type", type},
                {"x", x * kPixelsPerUnit},
                {"y", (m_height - yTop) * kPixelsPerUnit},
                {"width", 0},
                {"height", 0},
                {"rotation", 0},
                {"visible", true}};
    }

    float m_height;
    int m_nextId = 1;
    json m_objects = json::array();
};

}  // namespace

LevelChoice WriteGeneratedLevel(Crowd crowd, int count, const fs::path& dir) {
    count = std::max(count, 0);
    const bool coins = crowd == Crowd::Coins;
    // Cells about as wide as the grid is tall.
    const float cellW = coins ? kCoinSpacing : kCellWidth;
    const float cellH = coins ? kCoinSpacing : kCellHeight;
    const int cols = std::max(
        1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count) * cellH / cellW))));
    const int rows = std::max(1, (count + cols - 1) / cols);
    const float width = std::max(static_cast<float>(cols) * cellW, 40.0f);
    const float top = kGridBottom + static_cast<float>(rows) * cellH + 4.0f;
    const float mapHeight = top + 4.0f;

    MapWriter map(mapHeight);
    map.Rect("Ground", 0.0f, 0.0f, width, kFloorTop);
    map.Rect("Wall", -1.0f, 0.0f, 0.0f, top);
    map.Rect("Wall", width, 0.0f, width + 1.0f, top);
    map.Point("ball", 3.0f, kFloorTop + 0.5f);
    // A level needs its exit: behind the wall at the start, out of the ball's way.
    map.Rect("Ground", -40.0f, 0.0f, -20.0f, kFloorTop);
    map.Point("Home", -30.0f, kFloorTop);
    map.Rect("CameraBorder", -3.0f, -2.0f, -1.0f, mapHeight);
    map.Rect("CameraBorder", width + 1.0f, -2.0f, width + 3.0f, mapHeight);
    map.Rect("CameraBorder", -3.0f, -3.0f, width + 3.0f, -1.0f);

    for (int i = 0; i < count; ++i) {
        const int c = i % cols, r = i / cols;
        const float x0 = static_cast<float>(c) * cellW;
        const float floor = kGridBottom + static_cast<float>(r) * cellH;
        const float mid = x0 + cellW * 0.5f;
        if (coins) {
            map.Point("Coin", mid, floor + cellH * 0.5f);
            continue;
        }
        // Floors in pieces a few cells long, as a level is drawn: a floor across the whole
        // level in every row would give the broad phase a tree of nothing but wide boxes.
        if (c % kCellsPerFloor == 0)
            map.Rect("Ground", x0, floor - 0.5f,
                     std::min(x0 + kCellsPerFloor * cellW, static_cast<float>(cols) * cellW),
                     floor);
        map.Rect("Wall", x0 - 0.25f, floor, x0 + 0.25f, floor + 1.5f);
        if (c == cols - 1)
            map.Rect("Wall", x0 + cellW - 0.25f, floor, x0 + cellW + 0.25f, floor + 1.5f);
        const char* kind = kMonsters[i % 6];
        switch (i % 6) {
            case 0:
                map.Point(kind, mid, floor + 0.6f);
                break;
            case 1:
                map.Point(kind, mid, floor + 0.4f);
                break;
            case 2: {
                json& o = map.Point(kind, mid, floor + cellH - 0.5f);
                o["properties"] =
                    json::array({{{"name", "m_range"}, {"type", "float"}, {"value", 3}}});
                break;
            }
            case 3:
            case 4:
                map.Route(kind, mid - 2.0f, floor + 2.5f, 4.0f);
                break;
            default:
                map.Point(kind, mid, floor + 1.0f);
                break;
        }
    }

    const std::string name = std::string(coins ? "coins-" : "monsters-") + std::to_string(count);
    fs::create_directories(dir);
    LevelChoice level;
    level.name = name;
    level.file = dir / (name + ".tmj");
    level.objects = static_cast<int>(map.count());
    std::ofstream(level.file) << map.Map(width + 4.0f).dump();
    return level;
}

}  // namespace bench
