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

void Scene::RunStarts() {
    size_t n = m_components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_components[i];
        if (c && !c->m_started && c->m_awoken && c->isActiveAndEnabled()) {
            c->m_started = true;
            c->Start();
        }
    }
}

void Scene::RunFixedUpdate() {
    size_t n = m_components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_components[i];
        if (c && c->m_started && c->isActiveAndEnabled()) c->FixedUpdate();
    }
}

void Scene::RunUpdate() {
    size_t n = m_components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_components[i];
        if (c && c->m_started && c->isActiveAndEnabled()) c->Update();
    }
}

void Scene::RunRoutines() {
    size_t n = m_components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_components[i];
        if (c && !c->m_destroying && c->gameObject()->activeInHierarchy()) c->StepRoutines();
    }
}

void Scene::RunLateUpdate() {
    size_t n = m_components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_components[i];
        if (c && c->m_started && c->isActiveAndEnabled()) c->LateUpdate();
    }
}

void Scene::Unregister(Component* c) {
    auto it = std::find(m_components.begin(), m_components.end(), c);
    if (it != m_components.end()) {
        *it = nullptr;
        m_hasHoles = true;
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
    if (m_hasHoles) {
        std::erase(m_components, nullptr);
        m_hasHoles = false;
    }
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
    for (Component*& c : m_components) {
        if (c && goneComponents.count(c)) {
            c = nullptr;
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
