#pragma once
// Builds object trees from content JSON: scenes, prefabs and the objects a level loader
// generates. All objects of one batch are created first, then every field is set (so
// references between them resolve), then Awake/OnEnable run over the new trees.
//
// Object JSON: {"id", "name", "tag", "layer", "active", "position": [x, y(, z)], "z",
// "rotation" (degrees), "scale": [sx, sy], "components": [{"type": T, "enabled": b,
// <field>: value, ...}], "children": [...]}. A prefab instance is {"prefab": NAME, ...}:
// its own keys override the prefab root's, "fields": {Type: {field: value}} overrides
// fields of the root's components, and "children" are added to the root.
// Ids scope per file: a prefab's own refs resolve inside that instance.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

class BuildBatch {
  public:
    // `source` names the file in every error ("levels/level-3.tmj").
    BuildBatch(Scene& scene, std::string source);
    ~BuildBatch();
    BuildBatch(const BuildBatch&) = delete;
    BuildBatch& operator=(const BuildBatch&) = delete;

    // Adds an object tree; null (and an error recorded) when it could not be made.
    GameObject* Add(const nlohmann::json& object, GameObject* parent = nullptr);
    // Sets fields and wakes the trees. False when any error was recorded; the objects
    // made stay (a caller that cannot use a partial result destroys them).
    bool Finish();
    // Gives up before Finish: the trees made so far are destroyed without ever waking and
    // no field is set (so no error follows from objects that were never meant to live).
    // `checkFields`: the fields are set first, so their errors are counted with the others.
    void Abandon(bool checkFields = false);
    // Finish logs every error unless the caller reports them itself.
    void SetLogErrors(bool log) { m_logErrors = log; }
    const std::vector<std::string>& errors() const { return m_errors; }
    std::string errorText() const;
    const std::vector<GameObject*>& roots() const { return m_roots; }
    // The id scope of the batch's own file (the level loader fills it with Tiled ids).
    FieldContext& context() { return *m_scopes.front(); }
    // Sets `field` of `component` (one of this batch's) in Finish, after every field the
    // batch's own data sets on it: a level's property wins over its prefab's value. `where`
    // is the whole place for errors ("levels/3.tmj: object 7 'saw': property 'm_speed'");
    // a value the field cannot read gives "WHERE: problem".
    void SetFieldLater(Component* component, const std::string& field, nlohmann::json value,
                       std::string where);

  private:
    struct PendingFields {
        Handle<Component> component;
        nlohmann::json fields;
        FieldContext* scope;
        std::string where;
        std::string readErrorPrefix;  // set: a bad value reads "PREFIX: FIELD: problem"
    };
    GameObject* Make(const nlohmann::json& object, GameObject* parent, FieldContext* scope,
                     int depth, const std::string& where);
    void Error(std::string message) { m_errors.push_back(std::move(message)); }
    void SetPendingFields();

    Scene& m_scene;
    std::string m_source;
    std::vector<std::unique_ptr<FieldContext>> m_scopes;
    std::vector<PendingFields> m_pending;
    std::vector<GameObject*> m_roots;
    std::vector<std::string> m_errors;
    bool m_finished = false;
    bool m_logErrors = true;
};

class ObjectBuilder {
  public:
    // A whole scene document {"scene": NAME, "objects": [...]}.
    static bool BuildScene(const nlohmann::json& doc, Scene& scene, std::string_view source,
                           std::string* error);
    // A prefab instance at a world position. Null (logged, `error` set) on failure.
    static GameObject* InstantiatePrefab(std::string_view prefab, GameObject* parent, Vec2 position,
                                         Scene* scene = nullptr, std::string* error = nullptr);
    static GameObject* InstantiatePrefab(const PrefabRef& prefab, GameObject* parent,
                                         Vec2 position) {
        return InstantiatePrefab(prefab.name, parent, position);
    }
};

}  // namespace engine
