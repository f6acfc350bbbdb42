#pragma once
// A scene: the objects it owns, their components in creation order (the update order), the
// end-of-frame destruction queue and per-scene extensions (the physics world lives here).
// Made and replaced by SceneManager; tests may construct one directly.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

// Per-scene services, created on first use and destroyed after the scene's objects.
class SceneExtension {
  public:
    virtual ~SceneExtension() = default;
};

class Scene {
  public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    std::vector<GameObject*> rootObjects() const;
    size_t objectCount() const { return m_objects.size(); }

    // Active objects only, like the engines it models.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : m_components)
            if (auto* t = dynamic_cast<T*>(c))
                if (!c->destroying() && (includeInactive || c->gameObject()->activeInHierarchy()))
                    return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : m_components)
            if (auto* t = dynamic_cast<T*>(c))
                if (!c->destroying() && (includeInactive || c->gameObject()->activeInHierarchy()))
                    out.push_back(t);
        return out;
    }

    // While building (a prefab or a whole scene), new components wait; EndBuild then runs
    // Awake/OnEnable over the built trees, so fields and references are set before Awake.
    void BeginBuild() { ++m_building; }
    void EndBuild(const std::vector<GameObject*>& roots);
    bool building() const { return m_building > 0; }

    // Frame phases, called by the engine loop in this order.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunRoutines();
    void RunLateUpdate();
    void FlushDestroyed();

    template <class T>
    T& Extension() {
        auto it = m_extensions.find(typeid(T));
        if (it != m_extensions.end()) return static_cast<T&>(*it->second);
        auto ext = std::make_unique<T>(*this);
        T& ref = *ext;
        m_extensionOrder.push_back(ext.get());
        m_extensions.emplace(typeid(T), std::move(ext));
        return ref;
    }
    template <class T>
    T* FindExtension() const {
        auto it = m_extensions.find(typeid(T));
        return it == m_extensions.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Engine internals.
    void Register(Component* c);
    void Unregister(Component* c);
    // A registered component has routines to step (they are looked at from now on).
    void RoutinesStarted(Component* c);
    void QueueDestroy(GameObject* o) { m_destroyQueue.push_back(o); }
    void QueueDestroy(Component* c) { m_componentDestroyQueue.push_back(c); }
    void MoveTreeTo(GameObject* root, Scene& target);
    void DestroyNow(GameObject* object);

  private:
    friend class GameObject;
    void CollectTree(GameObject* o, std::vector<GameObject*>& out);
    void DestroyComponentNow(Component* c);
    // What each component still has to do per frame, beside it in m_components, so the
    // loops skip the rest without touching them.
    enum Due : uint8_t { kStartDue = 8, kRoutinesDue = 16 };
    template <class Hook>
    void RunPhase(uint8_t phase, Hook hook);
    void RemoveHoles();

    std::string m_name;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Component*> m_components;
    std::vector<uint8_t> m_due;  // Component::Phase bits and Due bits, by index
    std::vector<GameObject*> m_destroyQueue;
    std::vector<Component*> m_componentDestroyQueue;
    std::unordered_map<std::type_index, std::unique_ptr<SceneExtension>> m_extensions;
    std::vector<SceneExtension*> m_extensionOrder;
    int m_building = 0;
    bool m_hasHoles = false;
};

}  // namespace engine
