#include "game/level/route_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/shape_rules.h"
#include "game/enemies/object_monster_fly1.h"
#include "game/enemies/object_monster_fly2.h"
#include "game/enemies/object_monster_fly3.h"
#include "game/objects/object_island.h"
#include "game/objects/object_saw.h"

namespace ballrun {
namespace {

// As for objects: the camera borders the tools add sit three units out.
constexpr float kFarOutside = 8.0f;

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

class Checker {
  public:
    Checker(const engine::GameObject& level, const std::string& source, engine::Vec2 mapSize)
        : m_level(level), m_source(source), m_mapSize(mapSize) {}

    std::string Run() {
        Each<ObjectIsland>();
        Each<ObjectSaw>();
        Each<ObjectMonsterFly1>();
        Each<ObjectMonsterFly2>();
        Each<ObjectMonsterFly3>();
        return m_problem;
    }

  private:
    template <class T>
    void Each() {
        for (T* c : m_level.GetComponentsInChildren<T>(true))
            if (m_problem.empty()) Route(*c, c->GetPath());
    }

    void Route(const engine::Component& c, const std::vector<engine::Vec3>& path) {
        const std::string who =
            m_source + ": " + c.typeName() + " '" + c.gameObject()->name() + "': route point ";
        float farthest = 0.0f;
        for (size_t i = 0; i < path.size(); ++i) {
            const engine::Vec3& p = path[i];
            if (!engine::ShapeRules::InWorld(p.xy()) || !std::isfinite(p.z)) {
                m_problem = who + std::to_string(i + 1) + " (" + Number(p.x) + ", " + Number(p.y) +
                            ") lies outside the world the physics can work in (at " + "most " +
                            Number(engine::ShapeRules::kMaxWorldCoordinate) +
                            " units from the map's bottom-left corner)";
                return;
            }
            if (m_mapSize.x > 0.0f)
                farthest = std::max({farthest, -p.x, p.x - m_mapSize.x, -p.y, p.y - m_mapSize.y});
        }
        if (farthest > kFarOutside)
            engine::Log::Warn(m_source, ": ", c.typeName(), " '", c.gameObject()->name(),
                              "': its route reaches ", Number(std::round(farthest)),
                              " units outside the map; the camera may never show it there");
    }

    const engine::GameObject& m_level;
    const std::string& m_source;
    engine::Vec2 m_mapSize;
    std::string m_problem;
};

}  // namespace

std::string RouteCheck::Problem(const engine::GameObject& level, const std::string& source,
                                engine::Vec2 mapSize) {
    return Checker(level, source, mapSize).Run();
}

}  // namespace ballrun
