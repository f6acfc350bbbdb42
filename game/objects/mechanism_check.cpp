#include "game/objects/mechanism_check.h"

#include <algorithm>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/objects/object_door.h"
#include "game/objects/object_door_key.h"
#include "game/objects/object_elevator.h"
#include "game/objects/object_island.h"
#include "game/objects/object_key.h"
#include "game/objects/object_switch.h"
#include "game/objects/object_switch_press.h"

namespace ballrun {
namespace {

class Checker {
  public:
    Checker(const engine::GameObject& level, const std::string& source)
        : m_level(level), m_source(source) {}

    std::vector<std::string> Run() {
        for (auto* d : All<ObjectDoor>())
            Receives(*d, d->m_key);
        for (auto* l : All<ObjectDoorKey>())
            Receives(*l, l->m_key);
        for (auto* e : All<ObjectElevator>())
            Receives(*e, e->m_key);
        std::set<std::string> keys;
        for (auto* k : All<ObjectKey>())
            keys.insert(k->m_key);
        for (auto* l : All<ObjectDoorKey>())
            if (!l->m_key.empty() && !keys.count(l->m_key))
                Fault(*l, "no door key carries '" + l->m_key + "': it never opens");
        for (auto* s : All<ObjectSwitch>()) {
            if (s->m_keys.empty()) Fault(*s, "sends no key string");
            for (const std::string& key : s->m_keys)
                Sends(*s, key);
        }
        for (auto* p : All<ObjectSwitchPress>())
            Sends(*p, p->m_key);
        for (auto* i : All<ObjectIsland>())
            if (i->m_path.size() < 2)
                Fault(*i, "has a path of " + std::to_string(i->m_path.size()) +
                              " point(s): it does not move");
        return std::move(m_faults);
    }

  private:
    template <class T>
    std::vector<T*> All() const {
        return m_level.GetComponentsInChildren<T>(true);
    }
    void Receives(const engine::Component& c, const std::string& key) {
        if (key.empty())
            Fault(c, "has no key string: nothing works it");
        else
            m_received.insert(key);
    }
    void Sends(const engine::Component& c, const std::string& key) {
        if (!m_received.count(key)) Fault(c, "sends '" + key + "', which nothing receives");
    }
    void Fault(const engine::Component& c, const std::string& what) {
        m_faults.push_back(m_source + ": " + c.typeName() + " '" + c.gameObject()->name() + "' " +
                           what);
    }

    const engine::GameObject& m_level;
    const std::string& m_source;
    std::set<std::string> m_received;
    std::vector<std::string> m_faults;
};

}  // namespace

std::vector<std::string> MechanismCheck::Warn(const engine::GameObject& level,
                                              const std::string& source) {
    std::vector<std::string> faults = Checker(level, source).Run();
    for (const std::string& f : faults)
        engine::Log::Warn(f);
    return faults;
}

}  // namespace ballrun
