#include "engine/audio/wav_io.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "tests/test_support.h"

namespace engine::audio {
namespace {

AudioClip MakeClip(int channels) {
    AudioClip clip;
    clip.name = "x";
    clip.sampleRate = 22050;
    clip.channels = channels;
    for (int i = 0; i < 300 * channels; ++i)
        clip.samples.push_back(static_cast<int16_t>((i * 2731) % 65536 - 32768));
    return clip;
}

void Set16(std::vector<uint8_t>& b, std::size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Set32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(AudioWav, RoundTripsMonoAndStereoThroughMemoryAndFile) {
    for (int channels : {1, 2}) {
        const AudioClip clip = MakeClip(channels);
        const std::vector<uint8_t> bytes = EncodeWav(clip);
        EXPECT_EQ(bytes.size(), 44 + clip.samples.size() * 2);
        AudioClip back;
        std::string error;
        ASSERT_TRUE(DecodeWav(bytes.data(), bytes.size(), &back, &error)) << error;
        EXPECT_EQ(back.sampleRate, 22050);
        EXPECT_EQ(back.channels, channels);
        EXPECT_EQ(back.samples, clip.samples);

        const test_support::TempDir tmp;
        const auto path = tmp.path() / ("audio_wav_" + std::to_string(channels) + ".wav");
        ASSERT_TRUE(WriteWavFile(path, clip, &error)) << error;
        AudioClip fromFile;
        ASSERT_TRUE(ReadWavFile(path, &fromFile, &error)) << error;
        EXPECT_EQ(fromFile.samples, clip.samples);
    }
}

TEST(AudioWav, SkipsUnknownAndOddSizedChunks) {
    const AudioClip clip = MakeClip(1);
    std::vector<uint8_t> bytes = EncodeWav(clip);
    // Insert a 3-byte LIST chunk (padded to 4) between fmt and data, as editors do.
    const std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    bytes.insert(bytes.begin() + 36, list.begin(), list.end());
    Set32(bytes, 4, static_cast<uint32_t>(bytes.size() - 8));
    AudioClip back;
    std::string error;
    ASSERT_TRUE(DecodeWav(bytes.data(), bytes.size(), &back, &error)) << error;
    EXPECT_EQ(back.samples, clip.samples);
}

TEST(AudioWav, RejectsMalformedFiles) {
    const std::vector<uint8_t> good = EncodeWav(MakeClip(2));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    auto edit = [&](const char* what, auto change) {
        std::vector<uint8_t> b = good;
        change(b);
        cases.push_back({what, std::move(b)});
    };
    cases.push_back({"empty", {}});
    edit("not RIFF", [](auto& b) { std::memcpy(b.data(), "RIFX", 4); });
    edit("not WAVE", [](auto& b) { std::memcpy(b.data() + 8, "AVI ", 4); });
    edit("float samples", [](auto& b) { Set16(b, 20, 3); });
    edit("8-bit", [](auto& b) { Set16(b, 34, 8); });
    edit("no channels", [](auto& b) { Set16(b, 22, 0); });
    edit("six channels", [](auto& b) { Set16(b, 22, 6); });
    edit("zero rate", [](auto& b) { Set32(b, 24, 0); });
    edit("block align", [](auto& b) { Set16(b, 32, 3); });
    edit("short fmt", [](auto& b) { Set32(b, 16, 8); });
    edit("data past end", [](auto& b) { Set32(b, 40, 0xFFFFFFF0u); });
    edit("half frame", [](auto& b) {
        Set32(b, 40, 6);
        b.resize(50);
    });
    edit("no data", [](auto& b) { std::memcpy(b.data() + 36, "junk", 4); });
    edit("no fmt", [](auto& b) { std::memcpy(b.data() + 12, "junk", 4); });
    // Every truncation of a valid file must be refused (the data chunk then claims too much).
    for (std::size_t n = 0; n < good.size(); n += (n < 64 ? 1 : 97))
        cases.push_back(
            {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(n))});

    for (const Case& c : cases) {
        AudioClip out;
        std::string error;
        EXPECT_FALSE(DecodeWav(c.bytes.data(), c.bytes.size(), &out, &error))
            << c.what << " (" << c.bytes.size() << " bytes)";
        EXPECT_EQ(error.rfind("wav: ", 0), 0u) << c.what << ": " << error;
    }

    AudioClip out;
    std::string error;
    EXPECT_FALSE(
        ReadWavFile(std::filesystem::path(::testing::TempDir()) / "missing.wav", &out, &error));
    EXPECT_NE(error.find("missing.wav"), std::string::npos);
}

}  // namespace
}  // namespace engine::audio
