#include "game/objects/mechanism_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/enemies/object_monster_fire.h"
#include "game/enemies/object_monster_fly3.h"
#include "game/objects/object_cloud.h"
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
        SyncGroups();
        for (auto* i : All<ObjectIsland>())
            if (i->m_path.size() < 2)
                Fault(*i, "has a path of " + std::to_string(i->m_path.size()) +
                              " point(s): it does not move");
        // No route at all is a bomber meant to hover; a route of one point is one left unfinished.
        for (auto* b : All<ObjectMonsterFly3>())
            if (b->m_path.size() == 1) Fault(*b, "has a path of 1 point(s): it does not move");
        Numbers();
        return std::move(m_faults);
    }

  private:
    // Levers of one sync group copy the plank of the one the ball works, so a lever further on
    // is turned over before the ball gets there and can wedge it.
    void SyncGroups() {
        std::vector<std::string> order;
        std::map<std::string, std::vector<const ObjectSwitch*>> groups;
        for (auto* s : All<ObjectSwitch>()) {
            if (!groups.count(s->m_syncKey)) order.push_back(s->m_syncKey);
            groups[s->m_syncKey].push_back(s);
        }
        for (const std::string& key : order) {
            const auto& levers = groups[key];
            if (levers.size() < 2) continue;
            std::string names;
            for (size_t i = 0; i < levers.size(); ++i)
                names += std::string(i == 0                   ? ""
                                     : i + 1 == levers.size() ? " and "
                                                              : ", ") +
                         "'" + levers[i]->gameObject()->name() + "'";
            const bool byDefault = key == ObjectSwitch::kDefaultSyncKey;
            m_faults.push_back(
                m_source + ": ObjectSwitch levers " + names + " share " +
                (byDefault ? "the default sync key '" : "the sync key '") + key +
                "': the lever the ball tips turns the others over with it, and one turned over "
                "ahead of the ball can block its way; give each lever its own m_syncKey unless "
                "they are meant to move together");
        }
    }

    // Times and speeds the game has no use for below zero (or at it, for a movement's time):
    // a warning, and a value that plays.
    void Numbers() {
        for (auto* d : All<ObjectDoor>())
            Duration(*d, "m_time", d->m_time, ObjectDoor::kDefaultTime);
        for (auto* e : All<ObjectElevator>())
            Duration(*e, "m_time", e->m_time, ObjectElevator::kDefaultTime);
        for (auto* i : All<ObjectIsland>()) {
            Duration(*i, "m_moveTime", i->m_moveTime, ObjectIsland::kDefaultMoveTime);
            const int type = static_cast<int>(i->m_spriteType);
            if (type < 0 || type > static_cast<int>(ObjectIsland::Type::Winter)) {
                Fault(*i, "has m_spriteType " + std::to_string(type) +
                              " (0 spring to 3 winter); uses 0");
                i->m_spriteType = ObjectIsland::Type::Spring;
            }
        }
        for (auto* c : All<ObjectCloud>()) {
            Wait(*c, "m_timeShow", c->m_timeShow, "it gives way the moment the ball lands");
            Wait(*c, "m_timeHide", c->m_timeHide, "it forms again at once");
        }
        for (auto* f : All<ObjectMonsterFire>()) {
            Wait(*f, "m_timeShoot", f->m_timeShoot, "it attacks without a rest");
            Speed(*f, f->m_bulletSpeed, ObjectMonsterFire::kDefaultBulletSpeed);
        }
        for (auto* b : All<ObjectMonsterFly3>()) {
            Duration(*b, "m_moveTime", b->m_moveTime, ObjectMonsterFly3::kDefaultMoveTime);
            Wait(*b, "m_timeShoot", b->m_timeShoot, "it attacks without a rest");
            Speed(*b, b->m_bulletSpeed, ObjectMonsterFly3::kDefaultBulletSpeed);
        }
    }
    void Duration(const engine::Component& c, const char* field, float& value, float fallback) {
        if (value > 0.0f) return;
        Fault(c, "has " + std::string(field) + " " + Number(value) +
                     ": a movement needs a time above 0; uses " + Number(fallback));
        value = fallback;
    }
    void Wait(const engine::Component& c, const char* field, float& value, const char* atZero) {
        if (value > 0.0f) return;
        if (value == 0.0f) {
            Fault(c, "has " + std::string(field) + " 0: " + atZero);
            return;
        }
        Fault(c, "has " + std::string(field) + " " + Number(value) +
                     ": a wait cannot be negative; uses 0");
        value = 0.0f;
    }
    // The way a bullet flies is the muzzle's: a negative speed would fire it backwards.
    void Speed(const engine::Component& c, float& value, float fallback) {
        if (value > 0.0f) return;
        const float mended = value < 0.0f ? -value : fallback;
        Fault(c, "has m_bulletSpeed " + Number(value) +
                     (value < 0.0f ? " (the muzzle sets the way bullets fly)"
                                   : " (its bullets would never leave)") +
                     "; uses " + Number(mended));
        value = mended;
    }
    static std::string Number(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }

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
