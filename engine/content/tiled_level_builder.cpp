#include "engine/content/tiled_level_builder.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/content/component_registry.h"
#include "engine/content/level_shape.h"
#include "engine/content/object_builder.h"
#include "engine/content/prefab_library.h"
#include "engine/content/parse_json.h"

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

struct PendingObject {
    const TiledObject* object;
    GameObject* made;
    std::string where;
};

class Builder {
  public:
    Builder(const TiledMap& map, const std::string& source, Scene& scene)
        : m_map(map), m_source(source), m_batch(scene, source) {}

    GameObject* Run(Scene& scene, GameObject* parent, std::string* error) {
        GameObject* root = scene.CreateObject(m_source.empty() ? "Level" : m_source, parent);
        if (parent) root->SetPosition(parent->position());
        m_root = root;
        for (const auto& layer : m_map.layers)
            Layer(layer);
        bool ok = m_errors.empty() && m_batch.Finish();
        for (const auto& e : m_batch.errors())
            m_errors.push_back(e);
        if (!ok || !m_errors.empty()) {
            if (error) {
                error->clear();
                for (auto& e : m_errors)
                    *error += (error->empty() ? "" : "\n") + e;
            }
            GameObject::Destroy(root);
            return nullptr;
        }
        return root;
    }

  private:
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
        ApplyFields(made, fields, where);
        ApplyShape(made, o);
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
            m_batch.SetFieldLater(target, field, value, where);
        }
    }

    void ApplyShape(GameObject* made, const TiledObject& o) {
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
        for (auto& comp : made->components())
            if (auto* r = dynamic_cast<LevelShapeReceiver*>(comp.get())) r->SetLevelShape(shape);
    }

  private:
    const TiledMap& m_map;
    std::string m_source;
    BuildBatch m_batch;
    GameObject* m_root = nullptr;
    std::vector<std::string> m_errors;
};

}  // namespace

GameObject* TiledLevelBuilder::Build(const TiledMap& map, const std::string& source, Scene& scene,
                                     GameObject* parent, std::string* error) {
    Builder b(map, source, scene);
    return b.Run(scene, parent, error);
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
