#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/sound_builder.h"
#include "tests/test_support.h"

namespace engine::audio {
namespace {

namespace fs = std::filesystem;

// Built once for the suite: rendering the whole set takes a moment.
class AudioContent : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        tmp_ = new test_support::TempDir;
        // A directory the builder has to make, as on a first build.
        outDir_ = tmp_->path() / "sounds";
        built_ = BuildSoundDirectory(fs::path(BALLRUN_SOURCE_DIR) / "content" / "sounds", outDir_,
                                     &error_);
    }
    static void TearDownTestSuite() {
        delete tmp_;
        tmp_ = nullptr;
    }
    static AudioClip Load(const std::string& name) {
        std::string error;
        auto clip = LoadClip(outDir_ / (name + ".wav"), &error);
        EXPECT_TRUE(clip.has_value()) << name << ": " << error;
        return clip.value_or(AudioClip{});
    }

    static inline test_support::TempDir* tmp_ = nullptr;
    static inline fs::path outDir_;
    static inline bool built_ = false;
    static inline std::string error_;
};

TEST_F(AudioContent, EveryRecipeBuilds) {
    EXPECT_TRUE(built_) << error_;
}

TEST_F(AudioContent, EveryGameSoundExistsWithSaneLengthAndLevel) {
    const char* effects[] = {"click",
                             "object-bullet",
                             "object-door-switch",
                             "object-cloud-in",
                             "object-cloud-out",
                             "object-loxo",
                             "object-save-ball",
                             "object-enemi-shoot",
                             "ball-hurt",
                             "object-elevator",
                             "ball-dead",
                             "collect-item",
                             "object-switch-press",
                             "home_open",
                             "home-wheel",
                             "ball-complete",
                             "object-check-point",
                             "ball-jump",
                             "ball-hurt-enemi",
                             "ball-help",
                             "collect-coin",
                             "victory",
                             "rain-coin",
                             "magnet",
                             "gameover",
                             "bonus-heart",
                             "spin-start",
                             "spin-win",
                             "object-mace",
                             "intro",
                             "object-switch"};
    auto check = [](const AudioClip& clip, double minSeconds, double maxSeconds) {
        EXPECT_EQ(clip.sampleRate, 44100) << clip.name;
        EXPECT_GE(clip.duration(), minSeconds) << clip.name;
        EXPECT_LE(clip.duration(), maxSeconds) << clip.name;
        int peak = 0;
        double energy = 0.0;
        for (int16_t s : clip.samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            energy += static_cast<double>(s) * s;
        }
        const double rms =
            std::sqrt(energy / static_cast<double>(std::max<std::size_t>(1, clip.samples.size())));
        EXPECT_LT(peak, 32767 * 0.95) << clip.name << " clips";
        EXPECT_GT(peak, 32767 * 0.3) << clip.name << " is too quiet";
        EXPECT_GT(rms, 32767 * 0.03) << clip.name << " is nearly silent";
    };
    for (const char* name : effects)
        check(Load(name), 0.05, 1.5);
    for (const char* name : {"music-main", "music-game-2"}) {
        const AudioClip music = Load(name);
        check(music, 8.0, 16.0);
        EXPECT_EQ(music.channels, 2) << name;
    }
}

TEST_F(AudioContent, JumpSweepsUpward) {
    const AudioClip jump = Load("ball-jump");
    // Rising zero crossings per 40 ms window, for the voiced part of the sound.
    auto pitchIn = [&jump](double from) {
        const auto a = static_cast<std::size_t>(from * jump.sampleRate);
        const auto b = static_cast<std::size_t>((from + 0.04) * jump.sampleRate);
        int crossings = 0;
        for (std::size_t i = a + 1; i < b && i < jump.samples.size(); ++i)
            crossings += jump.samples[i - 1] < 0 && jump.samples[i] >= 0;
        return crossings;
    };
    EXPECT_GT(pitchIn(0.06), pitchIn(0.0) * 3 / 2);
}

TEST(AudioSoundBuilder, ReportsBrokenRecipeByFileAndStillBuildsTheRest) {
    test_support::TempDir tmp;
    const fs::path src = tmp.path() / "src";
    const fs::path out = tmp.path() / "out";
    fs::create_directories(src);
    std::ofstream(src / "good.json")
        << R"({"voices": [{"wave": "sine", "freq": 500, "length": 0.1}]})";
    std::ofstream(src / "bad.json") << R"({"voices": [{"wave": "sine", "freq": 500}]})";
    std::ofstream(src / "notes.txt") << "not a recipe";

    std::string error;
    EXPECT_FALSE(BuildSoundDirectory(src, out, &error));
    EXPECT_NE(error.find("bad.json: voices[0].length: is required"), std::string::npos) << error;
    EXPECT_EQ(error.find("good.json"), std::string::npos) << error;
    auto good = LoadClip(out / "good.wav");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->name, "good");
    EXPECT_FALSE(fs::exists(out / "bad.wav"));
    EXPECT_FALSE(fs::exists(out / "notes.wav"));

    EXPECT_FALSE(BuildSoundDirectory(src / "missing", out, &error));
    EXPECT_NE(error.find("missing"), std::string::npos);
}

}  // namespace
}  // namespace engine::audio
