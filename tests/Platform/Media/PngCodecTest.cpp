#include "Platform/Media/PngCodec.h"

#include <gtest/gtest.h>

namespace {

using Platform::PngCodec;

TEST(PngCodec, RoundTripsEveryChannelCount)
{
    for (int channels : { 1, 3, 4 }) {
        const int width = 5;
        const int height = 3;
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * channels));
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<std::uint8_t>(i * 37 % 251);
        }
        const auto encoded = PngCodec::Encode(pixels, width, height, channels);
        ASSERT_FALSE(encoded.empty()) << channels;
        const auto decoded = PngCodec::Decode(encoded);
        ASSERT_TRUE(decoded) << channels;
        EXPECT_EQ(decoded->Width, width);
        EXPECT_EQ(decoded->Height, height);
        EXPECT_EQ(decoded->Channels, channels);
        EXPECT_EQ(decoded->Pixels, pixels);
    }
}

TEST(PngCodec, RefusesBadInput)
{
    const std::vector<std::uint8_t> tooShort(5);
    EXPECT_TRUE(PngCodec::Encode(tooShort, 2, 2, 3).empty());
    EXPECT_TRUE(PngCodec::Encode(tooShort, 1, 1, 2).empty());
    EXPECT_FALSE(PngCodec::Decode(tooShort));
}

} // namespace
