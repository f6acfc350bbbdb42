// A designer's level files as the game meets them: a level that cannot be loaded ends the run at
// once with one error naming file, object and reason (exit status 3), an --until condition that
// never came has its own status (4), a run that cannot start has 2; maps from any Tiled version
// and with templates play as the shipped ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/app/run_process.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using ballrun::testing::RunProcess;
using nlohmann::json;
using test_support::TempDir;

// What one run leaves behind for the checks. `exitCode` keeps -1 until a run has filled it in, a
// value no test here expects. `summary` is a discarded JSON value when the output was not valid
// JSON, and `contains` is then false.
struct RunResult {
    int exitCode = -1;
    json summary;
    std::string errors;  // what the run printed on standard error
};

// `bound`: a time limit for a run that would go on for ever were the game at fault, so that
// the test fails instead.
RunResult Play(const std::string& args, bool bound = false) {
    // Each call gets a new data directory, so no run starts from values an earlier one stored.
    // Standard error goes to a file in it, which is read into the result before the directory goes
    // out of scope.
    TempDir data;
    const fs::path err = data.path() / "stderr.txt";
    // Standard output carries the summary alone, since standard error is sent to the file; a log
    // line mixed in would make the parse fail. When the time limit strikes, `timeout` exits with
    // 124, which matches no status the tests expect.
    auto r = RunProcess(std::string(bound ? "timeout 300 " : "") + BALLRUN_EXE +
                        " --headless --data-dir " + (data.path() / "d").string() + " --summary - " +
                        args + " 2>" + err.string());
    RunResult run;
    run.exitCode = r.exitCode;
    // With exceptions off, output that is not JSON gives a discarded value instead of a throw, so
    // the exit status and the log still reach the test.
    run.summary = json::parse(r.output, nullptr, false);
    run.errors = test_support::ReadText(err);
    return run;
}

// Counts the lines of `text` that hold `containing`. A line holding it twice counts once, and an
// empty text gives 0.
int Lines(const std::string& text, const std::string& containing) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        n += line.find(containing) != std::string::npos;
    return n;
}

// Parses the shipped tutorial map anew on each call, so a test may edit its copy without touching
// another's.
json Level0() {
    return json::parse(test_support::ReadSource("content/levels/0.tmj"));
}

// The objects of the first layer, by reference: a change made through it changes `map`, which must
// outlive the reference.
json& Objects(json& map) {
    return map["layers"][0]["objects"];
}

// The first object with this name, by reference into `map`. If there is none, the test is marked
// as failed but goes on, and the first object stands in so that the caller still has something
// valid to edit.
json& ObjectNamed(json& map, const std::string& name) {
    for (json& o : Objects(map))
        if (o["name"] == name) return o;
    ADD_FAILURE() << "no object " << name;
    return Objects(map)[0];
}

// A Tiled point object: no size, only a position in the map's pixels with y growing downwards. The
// caller picks the id because the expected error texts quote it.
json Point(int id, const std::string& name, const std::string& cls, double x, double y) {
    return {{"id", id},   {"name", name}, {"type", cls},   {"x", x},        {"y", y},
            {"width", 0}, {"height", 0},  {"rotation", 0}, {"point", true}, {"visible", true}};
}

// Each row is a map with something wrong in it and the text its error must contain. The loop
// writes the file, plays it and looks for that text both in the summary and on standard error, so
// the two reports cannot drift apart.
TEST(LevelFiles, ALevelThatCannotBeLoadedEndsTheRunAtOnceWithOneErrorAndStatus3) {
    TempDir tmp;
    const fs::path& dir = tmp.path();
    struct Case {
        const char* file;
        // Makes the file's content. It is called only when its row is played, so the text of over
        // 16 MiB is not built with the table.
        std::function<std::string()> text;
        std::string expect;
    };
    // Turns an edit of the tutorial map into a text maker for the table. Every call starts from an
    // unedited map, so the rows do not affect each other.
    auto edited = [](std::function<void(json&)> edit) {
        // `edit` is captured by copy because the returned lambda outlives the parameter.
        return [edit] {
            json map = Level0();
            edit(map);
            return map.dump();
        };
    };
    const std::vector<Case> cases = {
        {"broken.tmj", [] { return std::string(R"({"type": "map", "layers": )"); },
         "broken.tmj: not valid JSON: [json.exception.parse_error.101] parse error at line 1"},
        {"unknown.tmj",
         edited([](json& m) { Objects(m).push_back(Point(90, "thing", "NoSuchClass", 64, 64)); }),
         "unknown.tmj: object 90 'thing': unknown object class 'NoSuchClass'"},
        {"typo.tmj", edited([](json& m) {
             // The property exists and only its value is wrong: a word where a number belongs. The
             // expected text stops after the property's name and leaves the wording of the reason
             // open.
             ObjectNamed(m, "pit")["properties"] = {
                 {{"name", "m_healthReduce"}, {"type", "string"}, {"value", "lots"}}};
         }),
         "typo.tmj: object 2 'pit': property 'm_healthReduce': "},
        {"noball.tmj", edited([](json& m) {
             json& objects = Objects(m);
             // `remove_if` only moves the objects to keep to the front; `erase` then drops the
             // tail. Without it the list would keep its length.
             objects.erase(std::remove_if(objects.begin(), objects.end(),
                                          [](const json& o) { return o["type"] == "ball"; }),
                           objects.end());
         }),
         "noball.tmj: has no ball (an object of class 'ball'); a level needs exactly one"},
        {"twohomes.tmj",
         edited([](json& m) { Objects(m).push_back(Point(91, "home 2", "Home", 900, 640)); }),
         "objects of class 'Home' (objects 6 and 91); a level needs exactly one exit"},
        // Problems of every kind are counted: the exit, a class and a property.
        {"many.tmj", edited([](json& m) {
             // Three problems in one map: no exit, an unknown class, a misspelled property. The
             // message spells out the first and counts the others, 3 - 1 = 2, hence "and 2 more".
             json& objects = Objects(m);
             objects.erase(std::remove_if(objects.begin(), objects.end(),
                                          [](const json& o) { return o["type"] == "Home"; }),
                           objects.end());
             objects.push_back(Point(90, "thing", "NoSuchClass", 64, 64));
             // The value is a proper integer here, so the misspelled name is all that is wrong
             // with the property.
             ObjectNamed(m, "pit")["properties"] = {
                 {{"name", "m_healthReduse"}, {"type", "int"}, {"value", 5}}};
         }),
         "many.tmj: has no exit (an object of class 'Home'); a level needs exactly one (and 2 "
         "more)"},
        {"hidden.tmj", edited([](json& m) { m["layers"][0]["visible"] = false; }),
         "hidden.tmj: has no visible object layer"},
        {"flat.tmj", edited([](json& m) {
             ObjectNamed(m, "pit")["width"] = 0;
             ObjectNamed(m, "pit")["height"] = 0;
         }),
         "flat.tmj: object 2 'pit': its rectangle has no size"},
        {"line.tmj", edited([](json& m) {
             json& step = ObjectNamed(m, "step");
             // Two points make a line without an area; a polygon needs at least three.
             step["polygon"] = json::array({{{"x", 0}, {"y", 0}}, {{"x", 64}, {"y", 0}}});
         }),
         "line.tmj: object 4 'step': its polygon has 2 points"},
        {"knot.tmj", edited([](json& m) {
             json& step = ObjectNamed(m, "step");
             // Four points, so the outline is long enough and fails for its shape alone: the edge
             // from (0, 0) to (128, -128) and the one from (128, 0) to (0, -64) cross near (43,
             // -43).
             step["polygon"] = json::array({{{"x", 0}, {"y", 0}},
                                            {{"x", 128}, {"y", -128}},
                                            {{"x", 128}, {"y", 0}},
                                            {{"x", 0}, {"y", -64}}});
         }),
         "knot.tmj: object 4 'step': the physics cannot take its shape, an outline that "
         "crosses or touches itself"},
        {"faraway.tmj", edited([](json& m) { ObjectNamed(m, "coin")["x"] = 1e9; }),
         "faraway.tmj: object 9 'coin': lies outside the world"},
        {"route.tmj", edited([](json& m) {
             // The island itself stands at an ordinary place; only the second point of its route
             // is out of range. The message counts route points from 1, so that one is "route
             // point 2".
             json island = Point(92, "ferry", "Island", 640, 320);
             island["properties"] = {
                 {{"name", "m_path"}, {"type", "string"}, {"value", "[[20, 8], [1e30, 8]]"}}};
             Objects(m).push_back(island);
         }),
         "route.tmj: ObjectIsland 'ferry': route point 2 (1e+30, 8) lies outside the world"},
        {"pointlift.tmj",
         edited([](json& m) { Objects(m).push_back(Point(93, "lift", "Elevator", 640, 320)); }),
         "pointlift.tmj: object 93 'lift': it is drawn as a point, but it takes its size from its "
         "shape: draw it as a rectangle"},
        {"template.tmj", edited([](json& m) { ObjectNamed(m, "star")["template"] = "star.tx"; }),
         "template.tmj: object 12 'star': template 'star.tx' is in Tiled's XML format"},
        {"huge.tmj", [] { return std::string((16u << 20) + 1, ' '); },
         "is larger than 16777216 bytes (a level file may hold at most 16 MiB)"},
    };
    for (const Case& c : cases) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the game opens it. The largest text is 16777217 bytes, one more than the limit.
        std::ofstream(dir / c.file, std::ios::binary) << c.text();
        // The condition and the 900 frames make a wrongly accepted level visible: it would play on
        // and end with another status or far more frames than a refusal takes.
        RunResult r =
            Play("--level-file " + (dir / c.file).string() + " --until complete --frames 900");
        EXPECT_EQ(r.exitCode, 3) << c.file << "\n" << r.errors;
        // Stops here when the summary is unusable; indexing a discarded value below would throw
        // instead of naming the file.
        ASSERT_TRUE(r.summary.contains("level")) << c.file;
        const std::string error = r.summary["level"].value("error", "");
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.file << ": " << error;
        // Holds for the map with three problems too: they share a single error line.
        EXPECT_EQ(Lines(r.errors, "error:"), 1) << c.file << ": one error only\n" << r.errors;
        EXPECT_NE(r.errors.find(c.expect), std::string::npos) << r.errors;
        EXPECT_LT(r.summary["frames"].get<int>(), 100) << c.file << ": the run ends at once";
        EXPECT_EQ(r.summary["level"]["leakedSubscribers"], 0) << c.file;
        EXPECT_EQ(r.summary["exitStatus"], 3);
    }
    // This file is never written, so opening it is what fails, not its content.
    RunResult missing =
        Play("--level-file " + (dir / "nothing-here.tmj").string() + " --frames 900");
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_NE(missing.errors.find("nothing-here.tmj\": No such file"), std::string::npos)
        << missing.errors;
    // Checked at start-up, so a run too short to reach the level still reports it.
    RunResult shortRun =
        Play("--level-file " + (dir / "nothing-here.tmj").string() + " --frames 10");
    EXPECT_EQ(shortRun.exitCode, 3) << shortRun.errors;
    EXPECT_EQ(shortRun.summary["exitStatus"], 3);
    EXPECT_NE(shortRun.summary["level"].value("error", "").find("No such file"), std::string::npos);
    // A level asked for by name fails like one asked for by file: status 3, an early end, and one
    // line in the log that names it.
    RunResult unknown = Play("--level no-such-level --until end --frames 900");
    EXPECT_EQ(unknown.exitCode, 3);
    EXPECT_EQ(Lines(unknown.errors, "no-such-level"), 1) << unknown.errors;
    EXPECT_LT(unknown.summary["frames"].get<int>(), 100);
}

// The first two rows give the level too few frames for either ending, so the limit stops them with
// the condition unmet. The third plays the level's own replay, which completes it, and the same
// option then ends in 0.
TEST(LevelFiles, AnUntilConditionThatNeverCameHasItsOwnStatus) {
    struct Case {
        std::string args;
        int status;
        bool reached;
    } cases[] = {
        {"--level 0 --until complete --frames 120", 4, false},
        {"--level 0 --until fail --frames 120", 4, false},
        {"--level 0 --until complete --frames 3000 --replay " + std::string(BALLRUN_SOURCE_DIR) +
             "/content/levels/0.replay",
         0, true},
    };
    for (const auto& c : cases) {
        RunResult r = Play(c.args);
        EXPECT_EQ(r.exitCode, c.status) << c.args << "\n" << r.errors;
        EXPECT_EQ(r.summary["exitStatus"], c.status) << c.args;
        EXPECT_EQ(r.summary["until"]["reached"], c.reached) << c.args;
    }
    // Without --until, reaching the frame limit is a normal end, and the summary has no "until"
    // entry at all.
    RunResult plain = Play("--level 0 --frames 60");
    EXPECT_EQ(plain.exitCode, 0) << "no condition, no goal to miss";
    EXPECT_FALSE(plain.summary.contains("until"));
}

// Mistakes in the command line or the replay are told apart from mistakes in a level: a missing
// replay gives 2, where a missing level file gives 3.
TEST(LevelFiles, ARunThatCannotStartHasStatus2) {
    TempDir tmp;
    const fs::path big = tmp.path() / "big.replay";
    {
        // The inner block closes the stream, and so writes out its last bytes, before the game
        // reads the file.
        std::ofstream out(big, std::ios::binary);
        out << "# ballrun input v1\ntarget 1280 720\n";
        // The filler alone is 16 << 20 = 16777216 bytes, exactly the limit; the 35 bytes of the
        // two header lines take the file over it. The header is well formed, so size is what the
        // game must object to.
        out << std::string(16u << 20, '#');
    }
    RunResult r = Play("--level 0 --replay " + big.string() + " --frames 60");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.errors.find("is larger than 16777216 bytes (the limit of a replay file)"),
              std::string::npos)
        << r.errors;
    EXPECT_EQ(Play("--level 0 --replay " + (tmp.path() / "none.replay").string()).exitCode, 2);
    EXPECT_EQ(Play("--until sometime").exitCode, 2);
    // Bounded in time because a negative count taken for "no limit" would leave the run without an
    // end.
    RunResult negative = Play("--frames -5", true);
    EXPECT_EQ(negative.exitCode, 2);
    EXPECT_NE(negative.errors.find("-5 is negative"), std::string::npos) << negative.errors;
}

// Headless, a run that waits for a condition without a frame limit ends once nothing is left
// that could bring it: no level open and no press to come.
TEST(LevelFiles, AnUntilConditionThatCannotComeEndsTheRun) {
    TempDir tmp;
    const std::string levels = std::string(BALLRUN_SOURCE_DIR) + "/content/levels/";
    const fs::path lost = tmp.path() / "lost.replay";
    // The unknown scene stands on the third line, which is where the 3 in the expected
    // "lost.replay:3:" comes from.
    std::ofstream(lost) << "# ballrun input v1\ntarget 1280 720\nafter NoScene\n10 key space "
                           "down\n";
    struct Case {
        std::string args;
        int status;
        // Text that standard error must contain. An empty one is found in any log, so that row
        // checks nothing here.
        std::string logged;
    } cases[] = {
        {"--level 0 --until complete", 4, "nothing left in the run could bring it"},
        {"--level 0 --replay " + levels + "0.countdown.replay --until complete", 4,
         "nothing left in the run could bring it"},
        {"--level 0 --replay " + levels + "0.countdown.replay --until fail", 0, ""},
        // Its presses wait for a scene the game does not have: said at once, with the line.
        {"--level 0 --replay " + lost.string() + " --until complete", 4,
         "lost.replay:3: 'after NoScene': the game has no scene 'NoScene'"},
    };
    for (const Case& c : cases) {
        // None of the rows sets a frame limit, so the time bound is what ends a run that fails to
        // notice it is stuck.
        RunResult r = Play(c.args, true);
        EXPECT_EQ(r.exitCode, c.status) << c.args << "\n" << r.errors;
        // Only status 0 means the condition came, so the expected flag follows from the status.
        EXPECT_EQ(r.summary["until"]["reached"], c.status == 0) << c.args;
        EXPECT_NE(r.errors.find(c.logged), std::string::npos) << c.args << "\n" << r.errors;
    }
}

// A ball that falls out of a level with no pit below dies as in a pit, so the level still
// ends: a gap without a DeathZone, and a ball placed below the map.
TEST(LevelFiles, ABallFallingOutOfTheWorldDies) {
    TempDir tmp;
    json noPit = Level0();
    // A reference into `noPit`, so the erase below changes the map that is written out.
    json& objects = Objects(noPit);
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](const json& o) { return o["type"] == "DeathZone"; }),
                  objects.end());
    json low = Level0();
    // y grows downwards in a Tiled map, so a large value puts the ball under the level.
    ObjectNamed(low, "ball")["y"] = 900;
    for (const auto& [file, map] : {std::pair{"nopit.tmj", noPit}, std::pair{"low.tmj", low}}) {
        std::ofstream(tmp.path() / file) << map.dump();
        // Status 0 means the failure asked for did come. Were the ball to fall for ever, the time
        // bound would end the run with a different status.
        RunResult r = Play("--level-file " + (tmp.path() / file).string() + " --until fail", true);
        EXPECT_EQ(r.exitCode, 0) << file << "\n" << r.errors;
        EXPECT_EQ(r.summary["level"]["deaths"], 1) << file;
    }
}

// Tiled 1.9 writes an object's class as "class" where 1.8 and 1.10 write "type": the same
// level either way. A ball placed below the map still plays, with a warning naming it.
TEST(LevelFiles, MapsFromEveryTiledVersionPlayTheSame) {
    TempDir tmp;
    json map = Level0();
    for (json& o : Objects(map)) {
        // The class is copied before its old key goes. With "type" gone from every object, a
        // loader that looked only there would find no ball and no exit.
        o["class"] = o["type"];
        o.erase("type");
    }
    std::ofstream(tmp.path() / "tiled19.tmj") << map.dump();
    const std::string replay =
        (fs::path(BALLRUN_SOURCE_DIR) / "content" / "levels" / "0.replay").string();
    // The level's own replay is the measure: its presses finish the level only if the objects were
    // read as what they are.
    RunResult r = Play("--level-file " + (tmp.path() / "tiled19.tmj").string() + " --replay " +
                       replay + " --until complete --frames 3000");
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_TRUE(r.summary["level"]["levelResult"]["isComplete"].get<bool>());

    json low = Level0();
    ObjectNamed(low, "ball")["y"] = 900;
    std::ofstream(tmp.path() / "low.tmj") << low.dump();
    // No condition is set, so status 0 shows just that the map was accepted and played for 30
    // frames; the misplaced ball is reported as a warning and does not stop the run.
    r = Play("--level-file " + (tmp.path() / "low.tmj").string() + " --frames 30");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(
        r.errors.find("low.tmj: object 5 'ball': the ball starts below the bottom of the map"),
        std::string::npos)
        << r.errors;
}

// Test play with hearts: each death spends one and the ball comes back, until none is left.
TEST(LevelFiles, TestPlayWithHeartsRevivesTheBall) {
    // The two runs differ only in their hearts, and neither has any presses. The level fails at
    // the first death with no heart left, so deaths are hearts plus one: 1 with none, 3 with two.
    RunResult none = Play("--level 0 --until fail --frames 4000");
    RunResult two = Play("--level 0 --hearts 2 --until fail --frames 4000");
    EXPECT_EQ(none.summary["level"]["deaths"], 1) << "no presses: into the first pit, no revival";
    EXPECT_EQ(two.summary["level"]["deaths"], 3) << "two revivals, then the third death fails";
    EXPECT_EQ(two.summary["model"]["totalHeart"], 0);
}

// A map whose coins are placed from a Tiled template beside it plays as the same map with
// the coins written out; a copy's own properties win over the template's.
TEST(LevelFiles, ObjectsPlacedFromTemplatesAreReadBesideTheMap) {
    TempDir tmp;
    const fs::path& dir = tmp.path();
    // The template carries the class and the shape but no position, which each placed copy gives
    // itself. It is in JSON, the form the game reads; the XML form is refused in the test of
    // broken levels.
    std::ofstream(dir / "coin.tj") << json{
        {"type", "template"},
        {"object",
         {{"name", "coin"},
          {"type", "Coin"},
          {"width", 0},
          {"height", 0},
          {"rotation", 0},
          {"point", true},
          {"visible", true}}}}.dump();
    json map = Level0();
    int coins = 0;
    for (json& o : Objects(map)) {
        if (o["type"] != "Coin") continue;
        ++coins;
        // The new object is built in full before it replaces the old one, so reading `o` on the
        // right is fine. No class is left in the map, which means the coin can only come from the
        // template.
        o = {{"id", o["id"]}, {"template", "coin.tj"}, {"x", o["x"]}, {"y", o["y"]}};
    }
    // With no coin replaced, the map would equal the shipped one and the test would show nothing.
    ASSERT_GT(coins, 0);
    // Written to the same directory as coin.tj, since the map names its template by file name
    // alone.
    std::ofstream(dir / "templated.tmj") << map.dump();
    const std::string replay =
        (fs::path(BALLRUN_SOURCE_DIR) / "content" / "levels" / "0.replay").string();
    RunResult r = Play("--level-file " + (dir / "templated.tmj").string() + " --replay " + replay +
                       " --until complete --frames 3000");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    RunResult shipped = Play("--level 0 --replay " + replay + " --until complete --frames 3000");
    EXPECT_EQ(r.summary["level"]["levelCoin"], shipped.summary["level"]["levelCoin"]);
    // Keeps the comparison above from passing with 0 on both sides.
    EXPECT_GT(r.summary["level"]["levelCoin"].get<int>(), 0);
}

// The home screen after test play of a map from disk names the map, not the tutorial.
TEST(LevelFiles, TheHomeScreenAfterAMapFromDiskNamesIt) {
    TempDir tmp;
    // The tutorial's content under another file name, so a caption with "my-map" can come only
    // from the file.
    std::ofstream(tmp.path() / "my-map.tmj") << Level0().dump();
    const std::string replay = std::string(BALLRUN_SOURCE_DIR) + "/content/levels/0.replay";
    // No --until here: the run has to go on past the finished level until the home screen is open.
    RunResult r = Play("--level-file " + (tmp.path() / "my-map.tmj").string() + " --replay " +
                       replay + " --frames 1500");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(r.summary["scene"], "Home") << r.summary.dump(2);
    // The caption uses the file's name without its extension: my-map.tmj becomes "Level my-map".
    EXPECT_EQ(r.summary["home"]["result"]["caption"], "Level my-map");
}

}  // namespace
