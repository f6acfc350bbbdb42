#include "engine/content/object_builder.h"

#include "engine/content/component_registry.h"
#include "engine/content/prefab_library.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"

namespace engine {
namespace {

constexpr int kMaxPrefabDepth = 16;

bool ReadVec(const nlohmann::json& v, float* out, size_t minN, size_t maxN) {
    if (!v.is_array() || v.size() < minN || v.size() > maxN) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

}  // namespace

BuildBatch::BuildBatch(Scene& scene, std::string source)
    : m_scene(scene), m_source(std::move(source)) {
    m_scopes.push_back(std::make_unique<FieldContext>());
    m_scene.BeginBuild();
}

BuildBatch::~BuildBatch() {
    if (!m_finished) Finish();
}

std::string BuildBatch::errorText() const {
    std::string s;
    for (auto& e : m_errors)
        s += (s.empty() ? "" : "\n") + e;
    return s;
}

GameObject* BuildBatch::Add(const nlohmann::json& object, GameObject* parent) {
    GameObject* o = Make(object, parent, m_scopes.front().get(), 0, "");
    if (o) m_roots.push_back(o);
    return o;
}

GameObject* BuildBatch::Make(const nlohmann::json& object, GameObject* parent, FieldContext* scope,
                             int depth, const std::string& where) {
    if (!object.is_object()) {
        Error(m_source + ": " + where + "an object entry is not a JSON object");
        return nullptr;
    }
    std::string name = object.value("name", std::string("GameObject"));
    if (object.contains("name") && !object["name"].is_string()) {
        Error(m_source + ": " + where + "object name is not a string");
        name = "GameObject";
    }
    std::string here = where + "'" + name + "'";
    GameObject* o = nullptr;
    FieldContext* ownScope = scope;

    if (object.contains("prefab")) {
        if (!object["prefab"].is_string()) {
            Error(m_source + ": " + here + ": \"prefab\" must be a prefab name");
            return nullptr;
        }
        std::string prefabName = object["prefab"].get<std::string>();
        if (depth >= kMaxPrefabDepth) {
            Error(m_source + ": " + here + ": prefabs nest too deep (a prefab includes itself?)");
            return nullptr;
        }
        std::string err;
        const nlohmann::json* root = PrefabLibrary::Find(prefabName, &err);
        if (!root) {
            Error(m_source + ": " + here + ": " + err);
            return nullptr;
        }
        // The prefab's own ids live in a scope of their own.
        m_scopes.push_back(std::make_unique<FieldContext>());
        FieldContext* inner = m_scopes.back().get();
        o = Make(*root, parent, inner, depth + 1, "prefab '" + prefabName + "' ");
        if (!o) return nullptr;
        if (object.contains("name")) o->SetName(name);
    } else {
        o = m_scene.CreateObject(name, parent);
    }

    if (object.contains("id")) {
        if (object["id"].is_string())
            ownScope->ids[object["id"].get<std::string>()] = o;
        else if (object["id"].is_number_integer())
            ownScope->ids[std::to_string(object["id"].get<int64_t>())] = o;
        else
            Error(m_source + ": " + here + ": \"id\" must be a string or integer");
    }
    if (object.contains("tag")) {
        if (object["tag"].is_string())
            o->SetTag(object["tag"].get<std::string>());
        else
            Error(m_source + ": " + here + ": \"tag\" must be a string");
    }
    if (object.contains("layer")) {
        if (object["layer"].is_number_integer())
            o->SetLayer(object["layer"].get<int>());
        else
            Error(m_source + ": " + here + ": \"layer\" must be an integer 0-31");
    }
    if (object.contains("active")) {
        if (object["active"].is_boolean())
            o->SetActive(object["active"].get<bool>());
        else
            Error(m_source + ": " + here + ": \"active\" must be a boolean");
    }
    float v[3] = {0, 0, 0};
    if (object.contains("position")) {
        if (ReadVec(object["position"], v, 2, 3)) {
            o->SetLocalPosition(Vec2{v[0], v[1]});
            if (object["position"].size() == 3) o->SetLocalZ(v[2]);
        } else {
            Error(m_source + ": " + here + ": \"position\" must be [x, y] or [x, y, z]");
        }
    }
    if (object.contains("z")) {
        if (object["z"].is_number())
            o->SetLocalZ(object["z"].get<float>());
        else
            Error(m_source + ": " + here + ": \"z\" must be a number");
    }
    if (object.contains("rotation")) {
        if (object["rotation"].is_number())
            o->SetLocalRotation(object["rotation"].get<float>());
        else
            Error(m_source + ": " + here + ": \"rotation\" must be a number (degrees)");
    }
    if (object.contains("scale")) {
        if (ReadVec(object["scale"], v, 2, 2))
            o->SetLocalScale({v[0], v[1]});
        else if (object["scale"].is_number())
            o->SetLocalScale({object["scale"].get<float>(), object["scale"].get<float>()});
        else
            Error(m_source + ": " + here + ": \"scale\" must be [sx, sy]");
    }

    if (object.contains("components")) {
        const auto& comps = object["components"];
        if (!comps.is_array()) {
            Error(m_source + ": " + here + ": \"components\" must be a list");
        } else {
            for (const auto& cj : comps) {
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    Error(m_source + ": " + here + ": a component entry needs a \"type\"");
                    continue;
                }
                std::string type = cj["type"].get<std::string>();
                auto comp = ComponentRegistry::Create(type);
                if (!comp) {
                    Error(m_source + ": " + here + ": unknown component type '" + type + "'");
                    continue;
                }
                if (cj.contains("enabled") && cj["enabled"].is_boolean())
                    comp->SetEnabled(cj["enabled"].get<bool>());
                Component* c = o->AttachComponent(std::move(comp), type);
                nlohmann::json fields = nlohmann::json::object();
                for (auto& [k, val] : cj.items())
                    if (k != "type" && k != "enabled") fields[k] = val;
                if (!fields.empty())
                    m_pending.push_back({c, std::move(fields), ownScope, here, {}});
            }
        }
    }

    // Overrides of a prefab instance's root components.
    if (object.contains("prefab") && object.contains("fields")) {
        const auto& f = object["fields"];
        if (!f.is_object()) {
            Error(m_source + ": " + here + ": \"fields\" must map component types to fields");
        } else {
            for (auto& [type, values] : f.items()) {
                Component* target = nullptr;
                for (auto& c : o->components())
                    if (c->typeName() == type) target = c.get();
                if (!target) {
                    Error(m_source + ": " + here + ": has no component '" + type + "' to override");
                    continue;
                }
                if (!values.is_object()) {
                    Error(m_source + ": " + here + ": overrides of '" + type +
                          "' must be an object");
                    continue;
                }
                m_pending.push_back({target, values, scope, here, {}});
            }
        }
    }

    if (object.contains("children")) {
        const auto& kids = object["children"];
        if (!kids.is_array()) {
            Error(m_source + ": " + here + ": \"children\" must be a list");
        } else {
            for (const auto& k : kids)
                Make(k, o, ownScope, depth, here + "/");
        }
    }
    return o;
}

void BuildBatch::SetFieldLater(Component* component, const std::string& field, nlohmann::json value,
                               std::string where) {
    nlohmann::json fields = nlohmann::json::object();
    fields[field] = std::move(value);
    m_pending.push_back({component, std::move(fields), &context(), {}, std::move(where)});
}

bool BuildBatch::Finish() {
    if (m_finished) return m_errors.empty();
    m_finished = true;
    SetPendingFields();
    if (m_logErrors)
        for (auto& e : m_errors)
            Log::Error(e);
    m_scene.EndBuild(m_roots);
    return m_errors.empty();
}

void BuildBatch::SetPendingFields() {
    for (auto& p : m_pending) {
        Component* c = p.component.get();
        if (!c) continue;
        const ComponentTypeInfo* info = ComponentRegistry::Find(c->typeName());
        if (!info) continue;
        for (auto& [key, value] : p.fields.items()) {
            const FieldInfo* field = info->FindField(key);
            if (!field) {
                Error(m_source + ": " + p.where + ": " + c->typeName() + " has no field '" + key +
                      "'");
                continue;
            }
            p.scope->self = c->gameObject();
            std::string err;
            if (field->read(*c, value, *p.scope, &err)) continue;
            if (!p.readErrorPrefix.empty())
                Error(p.readErrorPrefix + ": " + err);
            else
                Error(m_source + ": " + p.where + ": " + c->typeName() + "." + key + ": " + err);
        }
    }
    m_pending.clear();
}

void BuildBatch::Abandon(bool checkFields) {
    if (m_finished) return;
    m_finished = true;
    if (checkFields) SetPendingFields();
    m_pending.clear();
    for (GameObject* r : m_roots)
        GameObject::Destroy(r);
    m_scene.EndBuild(m_roots);
}

bool ObjectBuilder::BuildScene(const nlohmann::json& doc, Scene& scene, std::string_view source,
                               std::string* error) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        if (error)
            *error = std::string(source) + ": not a scene document (needs \"objects\": [...])";
        return false;
    }
    BuildBatch batch(scene, std::string(source));
    for (const auto& o : doc["objects"])
        batch.Add(o);
    bool ok = batch.Finish();
    if (!ok && error) *error = batch.errorText();
    return ok;
}

GameObject* ObjectBuilder::InstantiatePrefab(std::string_view prefab, GameObject* parent,
                                             Vec2 position, Scene* scene, std::string* error) {
    if (!scene) scene = parent ? parent->scene() : SceneManager::activeScene();
    if (!scene) {
        if (error) *error = "no scene to instantiate into";
        return nullptr;
    }
    BuildBatch batch(*scene, "prefab '" + std::string(prefab) + "'");
    nlohmann::json instance = {{"prefab", std::string(prefab)}};
    GameObject* o = batch.Add(instance, parent);
    if (o) o->SetPosition(position);
    if (!batch.Finish() && error) *error = batch.errorText();
    return o;
}

}  // namespace engine
