// What the level check says about content that loads but plays badly: levers joined in one
// sync group, routes out of the world, and times, speeds and pictures out of range.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/enemies/object_monster_fire.h"
#include "game/enemies/object_monster_fly3.h"
#include "game/level/route_check.h"
#include "game/objects/mechanism_check.h"
#include "game/objects/object_cloud.h"
#include "game/objects/object_door.h"
#include "game/objects/object_elevator.h"
#include "game/objects/object_island.h"
#include "game/objects/object_switch.h"
#include "tests/game/level_object_scene.h"

namespace {

using namespace ballrun;
using engine::GameObject;

// Scene fixture for the two content checks. Tests place prefabs under `level`, set fields on them
// directly, then run a check on that root and compare its text. The level already holds a door
// keyed "gate", so a lever sending that key is not also reported for having no receiver.
class MechanismCheckTest : public test_support::LevelObjectScene {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            Open({"Door", "Switch", "Elevator", "Cloud", "Island", "ObjectMonsterFire",
                  "ObjectMonsterFly3", "ObjectMonsterFireBullet"},
                 {"door", "cloud", "island", "monster-fire", "monster-bomber"}, {}));
        // Gives tests that do not loop over a table a level to start with; it is not reached if
        // Open fails fatally.
        NewLevel();
    }
    // Each case of a table on a level of its own, with a door for the levers to work.
    void NewLevel() {
        // Only the pointer moves on: the previous level is not destroyed here. Objects from
        // earlier rows stay out of the results because the check is handed the new root.
        level = GameObject::Create("level");
        Place(level, "Door", "door")->GetComponent<ObjectDoor>()->m_key = "gate";
    }
    ObjectSwitch* Lever(const char* name, const char* syncKey) {
        auto* s = Place(level, "Switch", name)->GetComponent<ObjectSwitch>();
        s->m_keys = {"gate"};
        // A null key leaves the component's default group in place, which the expected text names
        // as SYNC-KEY-1.
        if (syncKey) s->m_syncKey = syncKey;
        return s;
    }
    std::vector<std::string> Warnings() {
        // Has to exist before Warn runs, since the check logs its findings as well as returning
        // them.
        engine::LogCapture log;
        return MechanismCheck::Warn(*level, "x.tmj");
    }
    GameObject* level = nullptr;
};

TEST_F(MechanismCheckTest, LeversThatShareASyncGroupAreNamedTogether) {
    // Starts with the quote that closes the sync key, because each row appends it straight after
    // the key.
    const std::string trap =
        "': the lever the ball tips turns the others over with it, and one turned over ahead of "
        "the ball can block its way; give each lever its own m_syncKey unless they are meant to "
        "move together";
    // In the second row 'b' is alone in group T and goes unnamed, while a, c and d are listed in
    // placing order. In the third, one default key and one own key share nothing, so the list must
    // be empty.
    struct Case {
        std::vector<std::pair<const char*, const char*>> levers;  // name, sync key (null: default)
        std::vector<std::string> expect;
    } cases[] = {
        {{{"a", nullptr}, {"b", nullptr}},
         {"x.tmj: ObjectSwitch levers 'a' and 'b' share the default sync key 'SYNC-KEY-1" + trap}},
        {{{"a", "S"}, {"b", "T"}, {"c", "S"}, {"d", "S"}},
         {"x.tmj: ObjectSwitch levers 'a', 'c' and 'd' share the sync key 'S" + trap}},
        {{{"a", nullptr}, {"b", "lever b"}}, {}},
    };
    for (const Case& c : cases) {
        // Without a fresh level, the third row's lone default lever would join the two from the
        // first row and be reported.
        NewLevel();
        for (auto [name, key] : c.levers)
            Lever(name, key);
        EXPECT_EQ(Warnings(), c.expect) << c.levers.size() << " levers";
    }
}

TEST_F(MechanismCheckTest, OutOfRangeNumbersAreReportedAndGivenAValueThatPlays) {
    // `expect` holds the row's warnings joined by newlines, and `mended` looks at the component
    // afterwards. The last row leaves the prefab as it comes and expects silence.
    struct Case {
        const char* prefab;
        std::function<void(GameObject&)> set;
        std::string expect;
        std::function<bool(GameObject&)> mended;
    } cases[] = {
        {"Door",
         [](GameObject& o) {
             // Set so that the missing-key warning does not join the one about the time.
             o.GetComponent<ObjectDoor>()->m_key = "gate";
             o.GetComponent<ObjectDoor>()->m_time = -1;
         },
         "ObjectDoor 'it' has m_time -1: a movement needs a time above 0; uses 1",
         [](GameObject& o) { return o.GetComponent<ObjectDoor>()->m_time == 1.0f; }},
        {"Elevator",
         [](GameObject& o) {
             o.GetComponent<ObjectElevator>()->m_key = "gate";
             o.GetComponent<ObjectElevator>()->m_time = 0;
         },
         "ObjectElevator 'it' has m_time 0: a movement needs a time above 0; uses 4",
         [](GameObject& o) { return o.GetComponent<ObjectElevator>()->m_time == 4.0f; }},
        {"Island",
         [](GameObject& o) {
             auto* i = o.GetComponent<ObjectIsland>();
             // Two points make a route that can move, which keeps the path warning out of this
             // row.
             i->m_path = {{0, 0, 0}, {4, 0, 0}};
             i->m_moveTime = -3;
             // The cast forces a value outside 0 to 3; the check puts it back to 0, Spring.
             i->m_spriteType = static_cast<ObjectIsland::Type>(9);
         },
         "ObjectIsland 'it' has m_moveTime -3: a movement needs a time above 0; uses 4\n"
         "ObjectIsland 'it' has m_spriteType 9 (0 spring to 3 winter); uses 0",
         [](GameObject& o) {
             auto* i = o.GetComponent<ObjectIsland>();
             return i->m_moveTime == 4.0f && i->m_spriteType == ObjectIsland::Type::Spring;
         }},
        {"Cloud",
         [](GameObject& o) {
             // Reported but kept: 0 is a playable show time, so `mended` still expects 0, whereas
             // the hide time of -5 is raised to 0.
             o.GetComponent<ObjectCloud>()->m_timeShow = 0;
             o.GetComponent<ObjectCloud>()->m_timeHide = -5;
         },
         "ObjectCloud 'it' has m_timeShow 0: it gives way the moment the ball lands\n"
         "ObjectCloud 'it' has m_timeHide -5: a wait cannot be negative; uses 0",
         [](GameObject& o) {
             auto* c = o.GetComponent<ObjectCloud>();
             return c->m_timeShow == 0.0f && c->m_timeHide == 0.0f;
         }},
        {"ObjectMonsterFire",
         [](GameObject& o) {
             o.GetComponent<ObjectMonsterFire>()->m_timeShoot = -2;
             o.GetComponent<ObjectMonsterFire>()->m_bulletSpeed = -7;
         },
         "ObjectMonsterFire 'it' has m_timeShoot -2: a wait cannot be negative; uses 0\n"
         "ObjectMonsterFire 'it' has m_bulletSpeed -7 (the muzzle sets the way bullets fly); "
         "uses 7",
         [](GameObject& o) {
             auto* f = o.GetComponent<ObjectMonsterFire>();
             return f->m_timeShoot == 0.0f && f->m_bulletSpeed == 7.0f;
         }},
        {"ObjectMonsterFly3",
         [](GameObject& o) {
             auto* b = o.GetComponent<ObjectMonsterFly3>();
             // One point is reported without a replacement value, unlike the speed of 0, which
             // becomes 5.
             b->m_path = {{3, 3, 0}};
             b->m_bulletSpeed = 0;
         },
         "ObjectMonsterFly3 'it' has a path of 1 point(s): it does not move\n"
         "ObjectMonsterFly3 'it' has m_bulletSpeed 0 (its bullets would never leave); uses 5",
         [](GameObject& o) { return o.GetComponent<ObjectMonsterFly3>()->m_bulletSpeed == 5.0f; }},
        {"ObjectMonsterFly3", [](GameObject&) {}, "", [](GameObject&) { return true; }},
    };
    for (const Case& c : cases) {
        NewLevel();
        GameObject* o = Place(level, c.prefab, "it");
        c.set(*o);
        std::string said;
        // Cuts the seven characters of "x.tmj: " from each warning, so rows list only the text
        // after it, in the order the check returns them.
        for (const std::string& w : Warnings())
            said += (said.empty() ? "" : "\n") + w.substr(std::string("x.tmj: ").size());
        EXPECT_EQ(said, c.expect) << c.prefab;
        // Must follow Warnings(), because it is the check itself that writes the replacement
        // values into the components.
        EXPECT_TRUE(c.mended(*o)) << c.prefab;
    }
}

TEST_F(MechanismCheckTest, ARoutePointOutOfTheWorldRefusesTheLevelAndOneFarOutsideTheMapWarns) {
    auto* island = Place(level, "Island", "ferry")->GetComponent<ObjectIsland>();
    auto* bomber = Place(level, "ObjectMonsterFly3", "bomber")->GetComponent<ObjectMonsterFly3>();
    // A valid route, so that in the table only the island can be at fault.
    bomber->m_path = {{10, 10, 0}, {20, 10, 0}};
    // The map's size in units. A point at x 90 is 90 - 60 = 30 outside and warns; (66, -6) is 6
    // outside on both axes and passes in silence.
    const engine::Vec2 map{60, 24};
    struct Case {
        std::vector<engine::Vec3> path;
        std::string error, warning;
    } cases[] = {
        {{{20, 8, 0}, {1e30f, 8, 0}},
         "x.tmj: ObjectIsland 'ferry': route point 2 (1e+30, 8) lies outside the world the "
         "physics can work in (at most 10000 units from the map's bottom-left corner)",
         ""},
        {{{20, -20000, 0}},
         "x.tmj: ObjectIsland 'ferry': route point 1 (20, -20000) lies outside",
         ""},
        {{{20, 8, 0}, {90, 8, 0}},
         "",
         "x.tmj: ObjectIsland 'ferry': its route reaches 30 units outside the map"},
        {{{20, 8, 0}, {66, -6, 0}}, "", ""},
    };
    for (const Case& c : cases) {
        island->m_path = c.path;
        // A new capture for each row, so an earlier row's warning cannot count for this one.
        engine::LogCapture log;
        const std::string error = RouteCheck::Problem(*level, "x.tmj", map);
        // Compares only the start of the message, so a row may give a shortened text. With an
        // empty expectation this always holds, which is why the next check compares emptiness
        // separately.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
        EXPECT_EQ(error.empty(), c.error.empty()) << error;
        // Refused rows have no warning either, so this also requires that a refusal is returned
        // and not logged.
        if (c.warning.empty())
            EXPECT_EQ(log.text(), "");
        else
            EXPECT_TRUE(log.Contains(c.warning)) << log.text();
    }
    island->m_path.clear();
    // NaN compares false with every number, so a plain "greater than the limit" test would let it
    // through. It is added after two valid points, hence point 3, counted from 1.
    bomber->m_path.push_back({std::nanf(""), 10, 0});
    const std::string error = RouteCheck::Problem(*level, "x.tmj", map);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // message begins with this text.
    EXPECT_EQ(error.rfind("x.tmj: ObjectMonsterFly3 'bomber': route point 3 (nan, 10) lies", 0), 0u)
        << error;
}

}  // namespace
