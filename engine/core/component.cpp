/*
 * Switches components on and off and runs their routines. SetEnabled pairs OnEnable with OnDisable
 * through m_enabledCalled. Routines live in one list that StepRoutines walks by index, so while it
 * runs, stopping only marks entries and the list is compacted afterwards.
 */
#include "engine/core/component.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    // The flag is stored even when the hooks are held back below, before Awake or while the scene
    // is building.
    m_enabled = enabled;
    if (!m_gameObject || !m_awoken || m_destroying) return;
    if (m_gameObject->scene() && m_gameObject->scene()->building()) return;
    if (enabled && !m_enabledCalled && m_gameObject->activeInHierarchy()) {
        // Set before the hook, so an OnEnable that disables its own component still gets a
        // matching OnDisable.
        m_enabledCalled = true;
        OnEnable();
    } else if (!enabled && m_enabledCalled) {
        m_enabledCalled = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && !m_destroying && m_gameObject && m_gameObject->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
    // Ids start at 1, so 0 can mean that nothing is left to run.
    if (routine.done()) return 0;
    RoutineId id = ++m_nextRoutine;
    m_routines.push_back({id, std::make_unique<Routine>(std::move(routine))});
    if (m_gameObject && m_gameObject->scene()) m_gameObject->scene()->RoutinesStarted(this);
    return id;
}

void Component::StopRoutine(RoutineId id) {
    for (auto& r : m_routines)
        if (r.id == id) {
            r.routine.reset();
            // A routine stopping itself has already been moved out of its slot, so the reset does
            // nothing; this mark keeps StepRoutines from putting it back.
            r.stopped = true;
        }
    if (!m_steppingRoutines)
        std::erase_if(m_routines, [](const RunningRoutine& r) { return !r.routine; });
}

void Component::StopAllRoutines() {
    if (m_steppingRoutines) {
        for (auto& r : m_routines) {
            r.routine.reset();
            r.stopped = true;
        }
    } else {
        m_routines.clear();
    }
}

void Component::StepRoutines() {
    if (m_routines.empty()) return;
    m_steppingRoutines = true;
    // Routines started while stepping join the list and wait for the next frame.
    size_t n = m_routines.size();
    for (size_t i = 0; i < n && i < m_routines.size(); ++i) {
        // Steal the routine for the step: it may start or stop others (reallocating the list).
        std::unique_ptr<Routine> r = std::move(m_routines[i].routine);
        if (!r) continue;
        bool alive = r->Step();
        // A finished or stopped routine leaves its slot empty, and the erase below removes it.
        if (alive && !m_routines[i].stopped && !m_destroying) m_routines[i].routine = std::move(r);
    }
    m_steppingRoutines = false;
    std::erase_if(m_routines, [](const RunningRoutine& r) { return !r.routine; });
}

}  // namespace engine
