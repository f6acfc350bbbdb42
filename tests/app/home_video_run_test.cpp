#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/home_run.h"
#include "tests/test_support.h"

namespace {

using nlohmann::json;
using test_support::TempDir;

// A video watched from the home screen's heart or coin button: once the reward is granted the
// screen's counter shows the new balance, and the balance is stored.
TEST(HomeVideoRun, TheCounterShowsTheRewardOfAWatchedVideo) {
    struct Case {
        const char* button;
        const char* placement;
        const char* shown;
        const char* stored;
        int expected;
    } cases[] = {
        {"MainScene.HeartAdsOnclick", "ads-heart", "hearts", "user-heart", 1},
        {"MainScene.CoinAdsOnclick", "ads-coins-500", "coins", "user-coin", 500},
    };
    for (const Case& c : cases) {
        TempDir tmp;
        json s =
            home_run::Run(tmp.path(), std::string("30 tap ") + c.button + "\n", 800, "--ads full");
        ASSERT_TRUE(s.is_object()) << c.button;
        ASSERT_EQ(s["ads"]["granted"].size(), 1u) << c.button << ": " << s["ads"].dump();
        EXPECT_EQ(s["ads"]["granted"][0]["placement"], c.placement);
        EXPECT_EQ(s["home"][c.shown], c.expected) << c.button;
        EXPECT_EQ(home_run::StoredInt(tmp.path(), c.stored), c.expected) << c.button;
    }
}

}  // namespace
