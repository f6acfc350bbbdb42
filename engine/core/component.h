#pragma once
// Base of every scene component. Lifecycle, in this order:
//   Awake      once, when the object is first active in the hierarchy (at creation for an
//              active object; after the whole prefab or scene has been built and its fields set)
//   OnEnable   after Awake, and whenever the component becomes enabled and active again
//   Start      once, before the component's first Update
//   FixedUpdate every physics step (0.02 s of game time), before the physics world steps
//   Update     every frame; routines are resumed after all Updates
//   LateUpdate every frame, after all Updates and routines
//   OnDisable  when disabled, deactivated or destroyed
//   OnDestroy  when destroyed (end of the frame of the Destroy call), only if Awake ran
// Physics messages are delivered after the physics step on the main thread; a handler
// may destroy anything (destruction is deferred to the end of the frame).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Collider2D;
// Content field lists; a component declares `static void Reflect(ComponentType<T>&)`.
template <class T>
class ComponentType;
struct Collision2D;

using RoutineId = uint64_t;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return m_gameObject; }
    // The registered type name (set by the registry or AddComponent), for logs and content.
    const std::string& typeName() const { return m_typeName; }

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const;

    // Starts a routine owned by this component; it runs up to its first wait right now.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    size_t runningRoutines() const { return m_routines.size(); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}

    // Engine internals.
    void StepRoutines();
    bool awoken() const { return m_awoken; }
    bool started() const { return m_started; }
    bool destroying() const { return m_destroying; }

  private:
    friend class GameObject;
    friend class Scene;

    // The per-frame hooks; override them publicly. Their base versions tell the scene that
    // the phase is idle for this component, so its loops stop visiting it: a big level's
    // many components that never update cost nothing. Private so that no override can call
    // the base version and be taken for idle.
    enum Phase : uint8_t { kFixedPhase = 1, kUpdatePhase = 2, kLatePhase = 4 };
    virtual void FixedUpdate() { m_idlePhases |= kFixedPhase; }
    virtual void Update() { m_idlePhases |= kUpdatePhase; }
    virtual void LateUpdate() { m_idlePhases |= kLatePhase; }

    struct RunningRoutine {
        RoutineId id;
        std::unique_ptr<Routine> routine;
        bool stopped = false;
    };

    GameObject* m_gameObject = nullptr;
    std::string m_typeName;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool m_destroying = false;
    uint8_t m_idlePhases = 0;
    size_t m_sceneIndex = SIZE_MAX;  // in its scene's component list while registered
    std::vector<RunningRoutine> m_routines;
    RoutineId m_nextRoutine = 0;
    bool m_steppingRoutines = false;
};

}  // namespace engine
