#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/log.h"
#include "game/core/store_config.h"

namespace {

using ballrun::StoreConfig;

// A catalogue is edited by hand: a number too long for 32 (or 64) bits is clamped, never
// wrapped round to the other sign; a fraction or a text is not a number of the catalogue.
TEST(StoreConfig, NumbersOutsideTheirRangeAreClamped) {
    struct Case {
        const char* number;
        int expected;
    } cases[] = {
        {"7", 7},
        {"-7", -7},
        {"3000000000", INT_MAX},
        {"-3000000000", INT_MIN},
        {"9223372036854775808", INT_MAX},
        {"18446744073709551615", INT_MAX},
        {"123456789012345678901234567890", INT_MAX},
        {"-9223372036854775809", INT_MIN},
        {"1e30", INT_MAX},
        {"2.5", 0},
        {"\"7\"", 0},
    };
    for (const auto& c : cases) {
        const std::string text =
            std::string(R"({"coin_skins": [{"id": 1, "skin": 4, "coin_ads": 0, "price": )") +
            c.number + "}]}";
        StoreConfig config = StoreConfig::Parse(text);
        ASSERT_EQ(config.coin_skins.size(), 1u) << c.number;
        EXPECT_EQ(config.coin_skins[0].price, c.expected) << c.number;
        EXPECT_EQ(config.coin_skins[0].skin, 4) << c.number;
    }
}

}  // namespace
