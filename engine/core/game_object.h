#pragma once
// A scene object: name, tag, layer, active flag, parent and children, a 2D transform with
// a depth z, and components. Objects are owned by their scene; use Create/Instantiate and
// Destroy, never new/delete. Destroy takes effect at the end of the frame.
//
// Transform: rotation in degrees counter-clockwise; world values compose up the parent
// chain as position + rotation + scale (a child of a rotated, non-uniformly scaled parent
// gets the scale along its own axes, as lossy scale does in most 2D engines).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/vec2.h"

namespace engine {

class Scene;

class GameObject : public Object {
  public:
    ~GameObject() override;

    // Creates an object in `scene` (the active scene when null), under `parent` if given.
    static GameObject* Create(std::string name, GameObject* parent = nullptr,
                              Scene* scene = nullptr);
    // Deferred to the end of the frame; children go too. Safe to call twice.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // Moves a root object (and its children) into the scene that survives scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void SetLayer(int layer) {
        const int clamped = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
        if (clamped != m_layer) ++s_layerVersion;
        m_layer = clamped;
    }
    // Bumped by every change of any object's layer (physics keeps per-layer boxes against it).
    static uint64_t layerVersion() { return s_layerVersion; }
    // Bumped whenever objects move to another scene (physics worlds then hand them over).
    static uint64_t sceneMoveVersion() { return s_sceneMoveVersion; }

    bool activeSelf() const { return m_activeSelf; }
    // Every loop of every frame asks this for each component, so the answer is kept until
    // any object's active flag or parent changes. Main thread only.
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool destroying() const { return m_destroying; }

    Scene* scene() const { return m_scene; }
    GameObject* parent() const { return m_parent; }
    const std::vector<GameObject*>& children() const { return m_children; }
    GameObject* root();
    // Keeps the world pose when worldPositionStays (re-parenting under a moving platform).
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    bool IsChildOf(const GameObject* ancestor) const;
    // Direct child by name, or a path "a/b/c".
    GameObject* FindChild(std::string_view path) const;
    int siblingIndex() const;
    void SetSiblingIndex(int index);

    // Transform.
    Vec2 localPosition() const { return m_localPos; }
    float localZ() const { return m_localZ; }
    void SetLocalPosition(Vec2 p) { m_localPos = p; }
    void SetLocalPosition(Vec3 p) {
        m_localPos = p.xy();
        m_localZ = p.z;
    }
    void SetLocalZ(float z) { m_localZ = z; }
    float localRotation() const { return m_localRot; }
    void SetLocalRotation(float degrees) { m_localRot = degrees; }
    Vec2 localScale() const { return m_localScale; }
    void SetLocalScale(Vec2 s) { m_localScale = s; }

    Vec2 position() const;
    float z() const;
    void SetPosition(Vec2 world);
    float rotation() const;
    void SetRotation(float degrees);
    Vec2 lossyScale() const;
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;
    Vec2 TransformDirection(Vec2 local) const;  // rotation only
    Vec2 right() const { return TransformDirection({1, 0}); }
    Vec2 up() const { return TransformDirection({0, 1}); }

    // Components.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c), "");
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> component, std::string typeName);
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying()) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : m_children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->m_parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // Engine internals.
    bool awakeDone() const { return m_awakeDone; }

  private:
    friend class Scene;
    friend class Component;
    GameObject() = default;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>())
            out.push_back(t);
        for (auto* child : m_children)
            child->CollectInChildren<T>(out, includeInactive);
    }
    void ActivateTree();    // Awake/OnEnable where due
    void DeactivateTree();  // OnDisable where due
    void MarkDestroying();
    // Called by whatever changes an object's active flag or parent.
    static void HierarchyChanged() { ++s_hierarchyVersion; }

    static inline uint64_t s_hierarchyVersion = 1;
    static inline uint64_t s_layerVersion = 1;
    static inline uint64_t s_sceneMoveVersion = 1;
    mutable uint64_t m_activeVersion = 0;  // s_hierarchyVersion m_activeInHierarchy is for
    mutable bool m_activeInHierarchy = false;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_destroying = false;
    bool m_awakeDone = false;
    Scene* m_scene = nullptr;
    GameObject* m_parent = nullptr;
    std::vector<GameObject*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    Vec2 m_localPos;
    float m_localZ = 0.0f;
    float m_localRot = 0.0f;
    Vec2 m_localScale{1.0f, 1.0f};
};

}  // namespace engine
