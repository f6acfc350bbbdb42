#include "engine/content/tiled_level_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/content/component_registry.h"
#include "engine/content/level_shape.h"
#include "engine/content/object_builder.h"
#include "engine/content/parse_json.h"
#include "engine/content/prefab_library.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_rules.h"

namespace engine {
namespace {

using nlohmann::json;

std::string Hex(const TiledColor& c) {
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return buf;
}

json PropertiesToJson(const TiledProperties& props);

json PropertyToJson(const TiledProperty& p) {
    switch (p.type) {
        case TiledPropertyType::Int:
            return std::get<int>(p.value);
        case TiledPropertyType::Float:
            return std::get<double>(p.value);
        case TiledPropertyType::Bool:
            return std::get<bool>(p.value);
        case TiledPropertyType::Color:
            return Hex(std::get<TiledColor>(p.value));
        case TiledPropertyType::Object: {
            int id = std::get<TiledObjectRef>(p.value).id;
            return id == 0 ? json(nullptr) : json{{"ref", std::to_string(id)}};
        }
        case TiledPropertyType::Class:
            return PropertiesToJson(std::get<TiledProperties>(p.value));
        case TiledPropertyType::String:
        case TiledPropertyType::File: {
            const auto& s = std::get<std::string>(p.value);
            // Lists and vectors are written as JSON text in a string property: "[1, 2]".
            if (!s.empty() && (s.front() == '[' || s.front() == '{')) {
                json parsed = ParseJson(s);
                if (!parsed.is_discarded()) return parsed;
            }
            return s;
        }
    }
    return nullptr;
}

json PropertiesToJson(const TiledProperties& props) {
    json o = json::object();
    for (const auto& p : props.items)
        o[p.name] = PropertyToJson(p);
    return o;
}

// Farther than this from the map's edges an object is surely misplaced (the camera borders
// the tools add sit three units out).
constexpr double kFarOutside = 8.0;

struct MadeObject {
    GameObject* made;
    std::string where;
};

class Builder {
  public:
    Builder(const TiledMap& map, const std::string& source, Scene& scene)
        : m_map(map), m_source(source), m_batch(scene, source) {
        m_batch.SetLogErrors(false);
    }

    // `checkOnly`: nothing wakes; the problems are left in errors().
    GameObject* Run(Scene& scene, GameObject* parent, std::string* error, bool checkOnly = false) {
        GameObject* root = scene.CreateObject(m_source.empty() ? "Level" : m_source, parent);
        if (parent) root->SetPosition(parent->position());
        m_root = root;
        CheckMapSize();
        if (m_errors.empty())
            for (const auto& layer : m_map.layers)
                Layer(layer);
        if (!m_errors.empty() || checkOnly) {
            // The fields too, so one report counts every kind of problem.
            m_batch.Abandon(true);
            for (const auto& e : m_batch.errors())
                m_errors.push_back(e);
            if (checkOnly) {
                GameObject::Destroy(root);
                return nullptr;
            }
        } else {
            m_batch.Finish();
            for (const auto& e : m_batch.errors())
                m_errors.push_back(e);
            if (m_errors.empty()) CheckColliders(scene);
        }
        if (m_errors.empty()) return root;
        if (error) {
            *error = m_errors.front();
            if (m_errors.size() > 1)
                *error += " (and " + std::to_string(m_errors.size() - 1) + " more)";
        }
        // Out of the physics at once: nothing of a refused level may reach Box2D.
        root->SetActive(false);
        GameObject::Destroy(root);
        return nullptr;
    }

    const std::vector<std::string>& errors() const { return m_errors; }

  private:
    void CheckMapSize() {
        if (m_map.infinite) return;
        const double w =
            m_map.PixelLengthToWorld(static_cast<double>(m_map.width) * m_map.tileWidth);
        const double h =
            m_map.PixelLengthToWorld(static_cast<double>(m_map.height) * m_map.tileHeight);
        if (w > ShapeRules::kMaxWorldCoordinate || h > ShapeRules::kMaxWorldCoordinate)
            m_errors.push_back(m_source + ": the map is " + Units(w) + " by " + Units(h) +
                               " units; a level may be at most " +
                               Units(ShapeRules::kMaxWorldCoordinate) + " units across");
    }

    static std::string Units(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }

    void Layer(const TiledLayer& layer) {
        if (!layer.visible) return;
        if (layer.kind == TiledLayerKind::Group) {
            for (const auto& l : layer.layers)
                Layer(l);
            return;
        }
        if (layer.kind != TiledLayerKind::Objects) return;
        for (const auto& o : layer.objects)
            Object(o, layer);
    }

    std::string Where(const TiledObject& o) const {
        return m_source + ": object " + std::to_string(o.id) +
               (o.name.empty() ? "" : " '" + o.name + "'");
    }

    void Object(const TiledObject& o, const TiledLayer& layer) {
        if (o.className.empty() || !o.visible) return;
        const std::string where = Where(o);
        if (!o.templatePath.empty()) {
            m_errors.push_back(where + ": placed from the template '" + o.templatePath +
                               "', which was not read");
            return;
        }
        json instance;
        bool isPrefab = PrefabLibrary::Find(o.className) != nullptr;
        if (isPrefab) {
            instance["prefab"] = o.className;
        } else if (ComponentRegistry::Find(o.className)) {
            instance["components"] = json::array({json{{"type", o.className}}});
        } else {
            m_errors.push_back(where + ": unknown object class '" + o.className + "'");
            return;
        }
        instance["name"] = o.name.empty() ? o.className : o.name;
        instance["id"] = std::to_string(o.id);

        // Positions: Tiled anchors rectangles and ellipses at their top-left corner (rotating
        // about it) and tile objects at their bottom-left; we place objects at their centre.
        double ox = o.x + layer.offsetX, oy = o.y + layer.offsetY;
        double cx = ox, cy = oy;
        double rad = o.rotation * 3.14159265358979323846 / 180.0;
        double c = std::cos(rad), s = std::sin(rad);
        auto rotated = [&](double dx, double dy, double& x, double& y) {
            x = ox + dx * c - dy * s;
            y = oy + dx * s + dy * c;
        };
        if (o.shape == TiledShape::Rectangle || o.shape == TiledShape::Ellipse ||
            o.shape == TiledShape::Text)
            rotated(o.width / 2, o.height / 2, cx, cy);
        else if (o.shape == TiledShape::Tile)
            rotated(o.width / 2, -o.height / 2, cx, cy);
        TiledPoint w = m_map.PixelsToWorld(cx, cy);
        if (!CheckPlace(o, where, ox, oy)) return;
        instance["position"] = {w.x, w.y};
        if (o.rotation != 0.0) instance["rotation"] = -o.rotation;

        // Object settings and component fields.
        json fields = json::object();
        for (const auto& p : o.properties.items) {
            json value = PropertyToJson(p);
            if (p.name == "tag" || p.name == "layer" || p.name == "z" || p.name == "active") {
                instance[p.name] = value;
                continue;
            }
            fields[p.name] = value;
        }
        GameObject* made = m_batch.Add(instance, m_root);
        if (!made) return;
        m_batch.context().ids[std::to_string(o.id)] = made;
        m_made.push_back({made, where});
        ApplyFields(made, fields, where);
        ApplyShape(made, o, where);
    }

    // Every point of the object must lie in the world Box2D can work in; far outside the
    // map is allowed but worth a warning.
    bool CheckPlace(const TiledObject& o, const std::string& where, double ox, double oy) {
        double x0 = ox, x1 = ox, y0 = oy, y1 = oy;
        auto add = [&](double x, double y) {
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        };
        if (o.shape == TiledShape::Polygon || o.shape == TiledShape::Polyline) {
            for (const TiledPoint& p : o.points)
                add(ox + p.x, oy + p.y);
        } else {
            const double diag = std::hypot(o.width, o.height);
            add(ox - diag, oy - diag);
            add(ox + diag, oy + diag);
        }
        const TiledPoint a = m_map.PixelsToWorld(x0, y1), b = m_map.PixelsToWorld(x1, y0);
        const Vec2 lo{static_cast<float>(a.x), static_cast<float>(a.y)};
        const Vec2 hi{static_cast<float>(b.x), static_cast<float>(b.y)};
        if (!ShapeRules::InWorld(lo) || !ShapeRules::InWorld(hi)) {
            m_errors.push_back(where +
                               ": lies outside the world the physics can work in (at most " +
                               Units(ShapeRules::kMaxWorldCoordinate) +
                               " units from the map's bottom-left corner)");
            return false;
        }
        if (m_map.infinite) return true;
        const TiledPoint top =
            m_map.PixelsToWorld(static_cast<double>(m_map.width) * m_map.tileWidth, 0.0);
        const double dx = std::max({0.0, -b.x, a.x - top.x});
        const double dy = std::max({0.0, -b.y, a.y - top.y});
        if (std::max(dx, dy) > kFarOutside)
            Log::Warn(where, ": lies ", Units(std::max(dx, dy)),
                      " units outside the map; the camera may never show it");
        return true;
    }

    void ApplyFields(GameObject* made, const json& fields, const std::string& where) {
        for (auto& [key, value] : fields.items()) {
            std::string type, field = key;
            if (size_t dot = key.find('.'); dot != std::string::npos) {
                type = key.substr(0, dot);
                field = key.substr(dot + 1);
            }
            Component* target = nullptr;
            for (auto& comp : made->components()) {
                const ComponentTypeInfo* info = ComponentRegistry::Find(comp->typeName());
                if (!info || !info->FindField(field)) continue;
                if (!type.empty() && comp->typeName() != type) continue;
                target = comp.get();
                break;
            }
            if (!target) {
                m_errors.push_back(where + ": property '" + key + "' sets no field of its object");
                continue;
            }
            // Set once every object of the map exists, so links between them resolve, after
            // the prefab's own values and before the batch wakes the objects.
            m_batch.SetFieldLater(target, field, value, where + ": property '" + key + "'");
        }
    }

    void ApplyShape(GameObject* made, const TiledObject& o, const std::string& where) {
        LevelShape shape;
        double ppu = m_map.pixelsPerUnit > 0 ? m_map.pixelsPerUnit : 1.0;
        switch (o.shape) {
            case TiledShape::Rectangle:
            case TiledShape::Tile:
            case TiledShape::Text:
                shape.kind = LevelShape::Kind::Rectangle;
                break;
            case TiledShape::Ellipse:
                shape.kind = LevelShape::Kind::Ellipse;
                break;
            case TiledShape::Point:
                shape.kind = LevelShape::Kind::Point;
                break;
            case TiledShape::Polygon:
                shape.kind = LevelShape::Kind::Polygon;
                break;
            case TiledShape::Polyline:
                shape.kind = LevelShape::Kind::Polyline;
                break;
        }
        shape.size = {static_cast<float>(o.width / ppu), static_cast<float>(o.height / ppu)};
        for (const auto& p : o.points)
            shape.points.push_back({static_cast<float>(p.x / ppu), static_cast<float>(-p.y / ppu)});
        // Tiled draws y down: flip the winding back to counter-clockwise in the world.
        bool checked = false;
        for (auto& comp : made->components()) {
            auto* r = dynamic_cast<LevelShapeReceiver*>(comp.get());
            if (!r) continue;
            if (!checked) {
                checked = true;
                std::string why = KindProblem(shape.kind, r->LevelShapeKinds());
                if (why.empty()) why = ShapeProblem(shape);
                if (!why.empty()) {
                    m_errors.push_back(where + ": " + why);
                    return;
                }
            }
            r->SetLevelShape(shape);
        }
    }

    static const char* KindName(LevelShape::Kind kind) {
        switch (kind) {
            case LevelShape::Kind::Point:
                return "point";
            case LevelShape::Kind::Rectangle:
                return "rectangle";
            case LevelShape::Kind::Ellipse:
                return "ellipse";
            case LevelShape::Kind::Polygon:
                return "polygon";
            case LevelShape::Kind::Polyline:
                return "polyline";
        }
        return "shape";
    }

    static std::string KindProblem(LevelShape::Kind kind, unsigned wanted) {
        if (wanted == 0 || (wanted & LevelShape::Bit(kind))) return {};
        std::vector<std::string> names;
        for (LevelShape::Kind k :
             {LevelShape::Kind::Rectangle, LevelShape::Kind::Ellipse, LevelShape::Kind::Polygon,
              LevelShape::Kind::Polyline, LevelShape::Kind::Point})
            if (wanted & LevelShape::Bit(k)) names.push_back(std::string("a ") + KindName(k));
        std::string list;
        for (size_t i = 0; i < names.size(); ++i)
            list += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
        return std::string("it is drawn as a") + (kind == LevelShape::Kind::Ellipse ? "n " : " ") +
               KindName(kind) + ", but it takes its size from its shape: draw it as " + list;
    }

    // A shape an object takes its size or path from must have one: a click with the
    // rectangle tool leaves a rectangle of no size, a polygon tool closed early two points.
    static std::string ShapeProblem(const LevelShape& shape) {
        switch (shape.kind) {
            case LevelShape::Kind::Rectangle:
            case LevelShape::Kind::Ellipse:
                if (!(shape.size.x > 0.0f) || !(shape.size.y > 0.0f))
                    return std::string("its ") + KindName(shape.kind) + " has no size (" +
                           Units(shape.size.x) + " by " + Units(shape.size.y) +
                           " units); drag it out in Tiled";
                return {};
            case LevelShape::Kind::Polygon:
                if (shape.points.size() < 3)
                    return "its polygon has " + std::to_string(shape.points.size()) +
                           " points; a polygon needs at least 3";
                return {};
            case LevelShape::Kind::Polyline:
                if (shape.points.size() < 2)
                    return "its polyline has " + std::to_string(shape.points.size()) +
                           " point; a line needs at least 2";
                for (Vec2 p : shape.points)
                    if ((p - shape.points.front()).Length() >= 0.01f) return {};
                return "its polyline has no length (all its points are at one place)";
            case LevelShape::Kind::Point:
                return {};
        }
        return {};
    }

    // Every collider of the level, as placed, against Box2D's rules, before any of it is built.
    void CheckColliders(Scene& scene) {
        PhysicsWorld& world = scene.Extension<PhysicsWorld>();
        for (const MadeObject& m : m_made) {
            for (Collider2D* c : m.made->GetComponentsInChildren<Collider2D>(true)) {
                std::string why = world.ShapeProblem(*c);
                if (why.empty()) continue;
                std::string part = c->gameObject() == m.made
                                       ? std::string()
                                       : " (its part '" + c->gameObject()->name() + "')";
                m_errors.push_back(m.where + part + ": the physics cannot take its shape, " + why);
                return;
            }
        }
    }

  private:
    const TiledMap& m_map;
    std::string m_source;
    BuildBatch m_batch;
    GameObject* m_root = nullptr;
    std::vector<MadeObject> m_made;
    std::vector<std::string> m_errors;
};

}  // namespace

GameObject* TiledLevelBuilder::Build(const TiledMap& map, const std::string& source, Scene& scene,
                                     GameObject* parent, std::string* error) {
    Builder b(map, source, scene);
    return b.Run(scene, parent, error);
}

std::vector<std::string> TiledLevelBuilder::Problems(const TiledMap& map, const std::string& source,
                                                     Scene& scene) {
    Builder b(map, source, scene);
    b.Run(scene, nullptr, nullptr, true);
    return b.errors();
}

GameObject* TiledLevelBuilder::Build(std::string_view tmjText, const std::string& source,
                                     Scene& scene, GameObject* parent, std::string* error) {
    auto parsed = TiledMap::Parse(tmjText);
    if (!parsed.map) {
        if (error) *error = source + ": " + parsed.error;
        return nullptr;
    }
    return Build(*parsed.map, source, scene, parent, error);
}

}  // namespace engine
