#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/crypto/base64.h"
#include "game/core/game_utils.h"

namespace {

using ballrun::GameUtils;

// Runs frames until the task is done; the result must arrive in a later frame.
template <class T>
int FramesUntilDone(engine::Engine& eng, const engine::Task<T>& t) {
    int frames = 0;
    while (!t.done() && frames < 600) {
        eng.RunFrame(1.0 / 60);
        ++frames;
        if (!t.done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return frames;
}

TEST(GameUtilsCipher, RoundTripsOnAWorkerAndFailsCleanlyOnDamage) {
    engine::Time::Reset();
    engine::Engine eng;
    const std::string pass = "0123456789abcdef";
    std::string text = "Xin chào, ballrun! \xF0\x9F\x8E\x88";
    std::string a = GameUtils::EncryptString(text, pass, 256);
    std::string b = GameUtils::EncryptString(text, pass, 256);
    EXPECT_NE(a, b);
    EXPECT_EQ(GameUtils::EncryptString("", pass, 256).size(), 128u);

    auto ok = GameUtils::DecryptString(a, pass, 256);
    EXPECT_FALSE(ok.done());  // never synchronous
    EXPECT_GE(FramesUntilDone(eng, ok), 1);
    ASSERT_FALSE(ok.failed()) << ok.error();
    EXPECT_EQ(ok.value(), text);

    std::string shortPayload = engine::crypto::Base64::Encode(std::vector<uint8_t>(63, 1));
    std::string flipped = a;
    flipped[flipped.size() - 5] = flipped[flipped.size() - 5] == 'A' ? 'B' : 'A';
    for (const std::string& bad : {std::string("not base64!"), shortPayload}) {
        auto t = GameUtils::DecryptString(bad, pass, 256);
        FramesUntilDone(eng, t);
        EXPECT_TRUE(t.failed()) << bad;
    }
    // A damaged last block or a wrong pass phrase fails on its padding, except about once in
    // 256 runs (the salt and IV are random), when the padding happens to look right; neither
    // ever gives back the text.
    auto damaged = GameUtils::DecryptString(flipped, pass, 256);
    FramesUntilDone(eng, damaged);
    EXPECT_TRUE(damaged.failed() || damaged.value() != text);
    auto wrong = GameUtils::DecryptString(a, "fedcba9876543210", 256);
    FramesUntilDone(eng, wrong);
    EXPECT_TRUE(wrong.failed() || wrong.value() != text);
    EXPECT_EQ(GameUtils::Generate256BitsOfRandomEntropy().size(), 32u);
    engine::SceneManager::Shutdown();
}

TEST(GameUtilsCoins, GroupsThousandsByCulture) {
    struct Case {
        int64_t coin;
        const char* en;
        const char* vi;
    } cases[] = {{0, "0", "0"},
                 {999, "999", "999"},
                 {1000, "1,000", "1.000"},
                 {1234567, "1,234,567", "1.234.567"},
                 {-1500, "-1,500", "-1.500"},
                 {-2147483648LL, "-2,147,483,648", "-2.147.483.648"}};
    for (auto c : cases) {
        EXPECT_EQ(GameUtils::CoinToString(c.coin, false), c.en);
        EXPECT_EQ(GameUtils::CoinToString(c.coin, true), c.vi);
    }
}

}  // namespace
