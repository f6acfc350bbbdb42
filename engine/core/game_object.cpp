#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"

namespace engine {

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent, Scene* scene) {
    if (!scene) scene = parent ? parent->scene() : SceneManager::activeScene();
    if (!scene) {
        Log::Error("GameObject::Create(", name, "): no scene to create it in");
        return nullptr;
    }
    return scene->CreateObject(std::move(name), parent);
}

void GameObject::Destroy(GameObject* object) {
    if (!object || object->m_destroying) return;
    object->MarkDestroying();
    if (object->m_scene) object->m_scene->QueueDestroy(object);
}

void GameObject::Destroy(Component* component) {
    if (!component || component->m_destroying) return;
    component->m_destroying = true;
    if (auto* o = component->gameObject(); o && o->scene()) o->scene()->QueueDestroy(component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* r = object->root();
    Scene* persistent = SceneManager::persistentScene();
    if (r->m_scene != persistent) r->m_scene->MoveTreeTo(r, *persistent);
}

void GameObject::MarkDestroying() {
    m_destroying = true;
    for (auto& c : m_components)
        c->m_destroying = true;
    for (auto* child : m_children)
        child->MarkDestroying();
}

bool GameObject::activeInHierarchy() const {
    if (m_activeVersion == s_hierarchyVersion) return m_activeInHierarchy;
    bool active = true;
    for (const GameObject* o = this; o && active; o = o->m_parent)
        active = o->m_activeSelf;
    m_activeInHierarchy = active;
    m_activeVersion = s_hierarchyVersion;
    return active;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    bool was = activeInHierarchy();
    m_activeSelf = active;
    HierarchyChanged();
    if (m_scene && m_scene->building()) return;
    bool now = activeInHierarchy();
    if (was && !now) DeactivateTree();
    if (!was && now) ActivateTree();
}

void GameObject::ActivateTree() {
    if (!activeInHierarchy() || m_destroying) return;
    m_awakeDone = true;
    // Index loop: a handler may add components or children.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (c->m_destroying || !activeInHierarchy()) continue;
        if (!c->m_awoken) {
            c->m_awoken = true;
            c->Awake();
        }
        if (c->m_enabled && !c->m_enabledCalled && !c->m_destroying && activeInHierarchy()) {
            c->m_enabledCalled = true;
            c->OnEnable();
        }
    }
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->ActivateTree();
}

void GameObject::DeactivateTree() {
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (c->m_enabledCalled) {
            c->m_enabledCalled = false;
            c->OnDisable();
        }
        c->StopAllRoutines();
    }
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->DeactivateTree();
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->m_parent)
        o = o->m_parent;
    return o;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->m_parent)
        if (o == ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("SetParent: ", m_name, " cannot become a child of its own descendant");
        return;
    }
    if (parent && parent->m_scene != m_scene) {
        // Keep ownership consistent: the object follows its new parent's scene.
        m_scene->MoveTreeTo(this, *parent->m_scene);
    }
    Vec2 worldPos = position();
    float worldRot = rotation();
    Vec2 worldScale = lossyScale();
    float worldZ = z();
    bool was = activeInHierarchy();
    if (m_parent) std::erase(m_parent->m_children, this);
    m_parent = parent;
    HierarchyChanged();
    if (parent) parent->m_children.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec2 ps = parent ? parent->lossyScale() : Vec2{1, 1};
        m_localScale = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                        ps.y != 0 ? worldScale.y / ps.y : worldScale.y};
        m_localZ = worldZ - (parent ? parent->z() : 0.0f);
    }
    if (m_scene && !m_scene->building() && !m_destroying) {
        bool now = activeInHierarchy();
        if (was && !now) DeactivateTree();
        if (!was && now) ActivateTree();
    }
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto* c : cur->m_children)
            if (c->m_name == part && !c->m_destroying) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

int GameObject::siblingIndex() const {
    if (!m_parent) return 0;
    auto& v = m_parent->m_children;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void GameObject::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& v = m_parent->m_children;
    std::erase(v, this);
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

Vec2 GameObject::position() const {
    return m_parent ? m_parent->TransformPoint(m_localPos) : m_localPos;
}

float GameObject::z() const {
    return m_parent ? m_parent->z() + m_localZ : m_localZ;
}

void GameObject::SetPosition(Vec2 world) {
    m_localPos = m_parent ? m_parent->InverseTransformPoint(world) : world;
}

float GameObject::rotation() const {
    return m_parent ? m_parent->rotation() + m_localRot : m_localRot;
}

void GameObject::SetRotation(float degrees) {
    m_localRot = m_parent ? degrees - m_parent->rotation() : degrees;
}

Vec2 GameObject::lossyScale() const {
    return m_parent ? Vec2::Scale(m_parent->lossyScale(), m_localScale) : m_localScale;
}

Vec2 GameObject::TransformPoint(Vec2 local) const {
    return position() + Vec2::Scale(local, lossyScale()).Rotated(rotation());
}

Vec2 GameObject::InverseTransformPoint(Vec2 world) const {
    Vec2 d = (world - position()).Rotated(-rotation());
    Vec2 s = lossyScale();
    return {s.x != 0 ? d.x / s.x : 0.0f, s.y != 0 ? d.y / s.y : 0.0f};
}

Vec2 GameObject::TransformDirection(Vec2 local) const {
    return local.Rotated(rotation());
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, std::string typeName) {
    Component* c = component.get();
    c->m_gameObject = this;
    if (!typeName.empty()) c->m_typeName = std::move(typeName);
    if (c->m_typeName.empty()) c->m_typeName = typeid(*c).name();
    m_components.push_back(std::move(component));
    if (m_destroying) c->m_destroying = true;
    if (m_scene) {
        m_scene->Register(c);
        if (!m_scene->building() && activeInHierarchy() && !m_destroying) {
            c->m_awoken = true;
            c->Awake();
            if (c->m_enabled && !c->m_enabledCalled && !c->m_destroying && activeInHierarchy()) {
                c->m_enabledCalled = true;
                c->OnEnable();
            }
        }
    }
    return c;
}

}  // namespace engine
