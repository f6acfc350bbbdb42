#include "engine/render/png_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/test_support.h"

namespace engine {
namespace {

Image Pattern() {
    Image img(7, 5);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            img.Set(x, y,
                    Rgba8{static_cast<std::uint8_t>(x * 37), static_cast<std::uint8_t>(y * 51),
                          static_cast<std::uint8_t>((x * y) & 0xff),
                          static_cast<std::uint8_t>(255 - x * 30)});
        }
    }
    return img;
}

TEST(PngIoTest, RoundTripsThroughMemoryAndFiles) {
    const Image img = Pattern();
    std::string error;
    const std::vector<std::uint8_t> bytes = EncodePng(img, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    const std::optional<Image> decoded = DecodePng(bytes, &error);
    ASSERT_TRUE(decoded.has_value()) << error;
    EXPECT_EQ(*decoded, img);

    const test_support::TempDir tmp;
    const std::filesystem::path path = tmp.path() / "pattern.png";
    ASSERT_TRUE(WritePng(img, path.string(), &error)) << error;
    const std::optional<Image> read = ReadPng(path.string(), &error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_EQ(*read, img);
}

TEST(PngIoTest, DamagedInputGivesAnErrorNotACrash) {
    const std::vector<std::uint8_t> good = EncodePng(Pattern());
    ASSERT_GT(good.size(), 40u);
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + 40);
    std::vector<std::uint8_t> garbage(64, 0xAB);
    std::vector<std::uint8_t> corrupted = good;
    for (std::size_t i = 41; i < corrupted.size(); i += 3)
        corrupted[i] ^= 0x5A;
    for (const auto* bytes : {&truncated, &garbage, &corrupted}) {
        std::string error;
        EXPECT_FALSE(DecodePng(*bytes, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_FALSE(DecodePng({}, &error).has_value());
    EXPECT_FALSE(WritePng(Image(), "/tmp/never-written.png", &error));
    EXPECT_FALSE(WritePng(Pattern(), "/nonexistent-dir/x.png", &error));
    EXPECT_FALSE(ReadPng("/nonexistent-dir/x.png", &error).has_value());
}

}  // namespace
}  // namespace engine
