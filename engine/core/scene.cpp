#include "engine/core/scene.h"

#include <algorithm>
#include <unordered_set>

namespace engine {

Scene::Scene(std::string name) : m_name(std::move(name)) {}

Scene::~Scene() {
    // Destroy handlers may destroy more; loop until nothing is left.
    while (!m_objects.empty()) {
        GameObject* root = nullptr;
        for (auto& o : m_objects)
            if (!o->m_parent) {
                root = o.get();
                break;
            }
        if (!root) root = m_objects.front().get();
        DestroyNow(root);
    }
    m_components.clear();
    m_due.clear();
    // Extensions go after the objects whose components still talk to them when destroyed.
    for (auto it = m_extensionOrder.rbegin(); it != m_extensionOrder.rend(); ++it) {
        for (auto& [type, ext] : m_extensions)
            if (ext.get() == *it) {
                ext.reset();
                break;
            }
    }
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = obj.get();
    raw->m_name = std::move(name);
    raw->m_scene = this;
    if (parent) {
        raw->m_parent = parent;
        parent->m_children.push_back(raw);
    }
    m_objects.push_back(std::move(obj));
    if (!building() && raw->activeInHierarchy()) raw->m_awakeDone = true;
    return raw;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : m_objects)
        if (!o->m_parent && !o->m_destroying) out.push_back(o.get());
    return out;
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    for (auto& o : m_objects) {
        if (o->m_destroying || !o->activeInHierarchy() || o->m_name != first) continue;
        if (slash == std::string_view::npos) return o.get();
        if (o->m_parent) continue;
        if (auto* c = o->FindChild(nameOrPath.substr(slash + 1)); c && c->activeInHierarchy())
            return c;
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (auto& o : m_objects)
        if (!o->m_destroying && o->m_tag == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : m_objects)
        if (!o->m_destroying && o->m_tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

void Scene::EndBuild(const std::vector<GameObject*>& roots) {
    if (m_building > 0) --m_building;
    if (m_building > 0) return;
    for (GameObject* r : roots)
        if (r && !r->m_destroying) r->ActivateTree();
}

void Scene::Register(Component* c) {
    c->m_sceneIndex = m_components.size();
    m_components.push_back(c);
    uint8_t due = static_cast<uint8_t>(~c->m_idlePhases) &
                  (Component::kFixedPhase | Component::kUpdatePhase | Component::kLatePhase);
    if (!c->m_started) due |= kStartDue;
    if (!c->m_routines.empty()) due |= kRoutinesDue;
    m_due.push_back(due);
}

void Scene::Unregister(Component* c) {
    size_t i = c->m_sceneIndex;
    if (i >= m_components.size() || m_components[i] != c) {
        auto it = std::find(m_components.begin(), m_components.end(), c);
        if (it == m_components.end()) return;
        i = static_cast<size_t>(it - m_components.begin());
    }
    m_components[i] = nullptr;
    m_due[i] = 0;
    c->m_sceneIndex = SIZE_MAX;
    m_hasHoles = true;
}

void Scene::RoutinesStarted(Component* c) {
    const size_t i = c->m_sceneIndex;
    if (i < m_components.size() && m_components[i] == c) m_due[i] |= kRoutinesDue;
}

void Scene::RemoveHoles() {
    size_t kept = 0;
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i];
        if (!c) continue;
        c->m_sceneIndex = kept;
        m_components[kept] = c;
        m_due[kept] = m_due[i];
        ++kept;
    }
    m_components.resize(kept);
    m_due.resize(kept);
    m_hasHoles = false;
}

// Index loops over a count taken at the start: components added by a handler wait for the
// next frame, and a list that grows under the loop is read afresh at each index.
void Scene::RunStarts() {
    const size_t n = m_components.size();
    for (size_t i = 0; i < n; ++i) {
        if (!(m_due[i] & kStartDue)) continue;
        Component* c = m_components[i];
        if (!c) continue;
        if (c->m_started) {
            m_due[i] &= static_cast<uint8_t>(~kStartDue);
        } else if (c->m_awoken && c->isActiveAndEnabled()) {
            c->m_started = true;
            m_due[i] &= static_cast<uint8_t>(~kStartDue);
            c->Start();
        }
    }
}

template <class Hook>
void Scene::RunPhase(uint8_t phase, Hook hook) {
    const size_t n = m_components.size();
    for (size_t i = 0; i < n; ++i) {
        if (!(m_due[i] & phase)) continue;
        Component* c = m_components[i];
        if (!c || !c->m_started || !c->isActiveAndEnabled()) continue;
        hook(*c);
        const size_t at = c->m_sceneIndex;
        if ((c->m_idlePhases & phase) && at < m_components.size() && m_components[at] == c)
            m_due[at] &= static_cast<uint8_t>(~phase);
    }
}

void Scene::RunFixedUpdate() {
    RunPhase(Component::kFixedPhase, [](Component& c) { c.FixedUpdate(); });
}

void Scene::RunUpdate() {
    RunPhase(Component::kUpdatePhase, [](Component& c) { c.Update(); });
}

void Scene::RunLateUpdate() {
    RunPhase(Component::kLatePhase, [](Component& c) { c.LateUpdate(); });
}

void Scene::RunRoutines() {
    const size_t n = m_components.size();
    for (size_t i = 0; i < n; ++i) {
        if (!(m_due[i] & kRoutinesDue)) continue;
        Component* c = m_components[i];
        if (!c) continue;
        if (c->m_routines.empty()) {
            m_due[i] &= static_cast<uint8_t>(~kRoutinesDue);
            continue;
        }
        if (!c->m_destroying && c->gameObject()->activeInHierarchy()) c->StepRoutines();
    }
}

void Scene::FlushDestroyed() {
    // Handlers of OnDestroy may destroy more; keep going until the queues are empty.
    for (int guard = 0; guard < 64 && (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty());
         ++guard) {
        auto comps = std::move(m_componentDestroyQueue);
        m_componentDestroyQueue.clear();
        for (Component* c : comps) {
            // The component may have gone with its object already.
            bool found = false;
            for (auto& o : m_objects) {
                for (auto& oc : o->m_components)
                    if (oc.get() == c) found = true;
                if (found) break;
            }
            if (found) DestroyComponentNow(c);
        }
        auto objs = std::move(m_destroyQueue);
        m_destroyQueue.clear();
        for (GameObject* o : objs) {
            bool found = std::any_of(m_objects.begin(), m_objects.end(),
                                     [o](auto& p) { return p.get() == o; });
            if (found) DestroyNow(o);
        }
    }
    if (m_hasHoles) RemoveHoles();
}

void Scene::DestroyComponentNow(Component* c) {
    c->m_destroying = true;
    if (c->m_enabledCalled) {
        c->m_enabledCalled = false;
        c->OnDisable();
    }
    if (c->m_awoken) c->OnDestroy();
    c->StopAllRoutines();
    Unregister(c);
    GameObject* o = c->gameObject();
    std::erase_if(o->m_components, [c](auto& p) { return p.get() == c; });
}

void Scene::CollectTree(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (auto* child : o->m_children)
        CollectTree(child, out);
}

void Scene::DestroyNow(GameObject* object) {
    object->MarkDestroying();
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    for (GameObject* o : tree) {
        for (size_t i = 0; i < o->m_components.size(); ++i) {
            Component* c = o->m_components[i].get();
            if (c->m_enabledCalled) {
                c->m_enabledCalled = false;
                c->OnDisable();
            }
        }
    }
    for (GameObject* o : tree) {
        for (size_t i = 0; i < o->m_components.size(); ++i) {
            Component* c = o->m_components[i].get();
            if (c->m_awoken) {
                c->m_awoken = false;
                c->OnDestroy();
            }
            c->StopAllRoutines();
        }
    }
    // Handlers may have added children while being destroyed: collect again.
    tree.clear();
    CollectTree(object, tree);
    if (object->m_parent) std::erase(object->m_parent->m_children, object);
    object->m_parent = nullptr;
    GameObject::HierarchyChanged();
    // One pass over the scene's lists whatever the size of the tree: a level of tens of
    // thousands of objects goes in linear time.
    std::unordered_set<const Component*> goneComponents;
    for (GameObject* o : tree) {
        for (auto& c : o->m_components)
            goneComponents.insert(c.get());
        o->m_children.clear();
    }
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i];
        if (c && goneComponents.count(c)) {
            c->m_sceneIndex = SIZE_MAX;
            m_components[i] = nullptr;
            m_due[i] = 0;
            m_hasHoles = true;
        }
    }
    const std::unordered_set<const GameObject*> goneObjects(tree.begin(), tree.end());
    std::erase_if(m_objects, [&goneObjects](const std::unique_ptr<GameObject>& p) {
        return goneObjects.count(p.get()) != 0;
    });
}

void Scene::MoveTreeTo(GameObject* root, Scene& target) {
    if (&target == this) return;
    ++GameObject::s_sceneMoveVersion;
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    if (root->m_parent) {
        std::erase(root->m_parent->m_children, root);
        root->m_parent = nullptr;
        GameObject::HierarchyChanged();
    }
    for (GameObject* o : tree) {
        auto it =
            std::find_if(m_objects.begin(), m_objects.end(), [o](auto& p) { return p.get() == o; });
        if (it == m_objects.end()) continue;
        target.m_objects.push_back(std::move(*it));
        m_objects.erase(it);
        o->m_scene = &target;
        for (auto& c : o->m_components) {
            Unregister(c.get());
            target.Register(c.get());
        }
    }
}

}  // namespace engine
