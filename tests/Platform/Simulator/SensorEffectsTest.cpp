// The sensor's effects: the vector code gives the plain loops' results bit for bit, and the plain
// loops do what the sensor does.
#include "Platform/Core/SplitMix.h"
#include "Platform/Simulator/SensorEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using Platform::SensorEffects;

// Runs each sensor stage twice on the same input, once through the plain loop and once through the
// fast version, and requires identical results. The stages are the direct conversion to grey, the
// lighting into floats, the blur of a float plane and the noisy rounding to bytes. Selected pixels
// are also compared with formulas written out here, so that both versions cannot be wrong in the
// same way unnoticed. Inputs come from fixed seeds, and output rows are longer than the image so
// that writes past a row's end show.
struct Size {
    int Width, Height;
};

// Sizes the vector code leaves a tail of, and ones narrower than the blur's reach.
const std::vector<Size> Sizes { { 37, 11 }, { 64, 8 }, { 5, 9 }, { 1, 3 } };

std::vector<std::uint8_t> RandomRgba(const Size& size, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size.Width) * static_cast<std::size_t>(size.Height) * 4);
    for (auto& byte : rgba) {
        // Keeps the generator's low eight bits. The standard fixes the output of mt19937 but not
        // that of its distributions, so this gives the same bytes with every library.
        byte = static_cast<std::uint8_t>(random());
    }
    return rgba;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    // Compares bytes because == would accept 0.0 for -0.0 and reject a NaN that matches itself.
    // The size check comes first so that memcmp stays within both buffers.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(SensorEffects, ACleanSensorsGreyIsTheLumaRounded)
{
    // At 3 by 1 the white, the random and the black pixel are all there is, so a narrower size
    // would leave no random pixel for the formula check below.
    for (const Size& size : { Size { 37, 5 }, Size { 16, 2 }, Size { 3, 1 } }) {
        SCOPED_TRACE(testing::Message() << size.Width << "x" << size.Height);
        auto rgba = RandomRgba(size, 3);
        // The brightest and the darkest pixel, and one whose luma ends in exactly 500 thousandths.
        std::fill(rgba.begin(), rgba.begin() + 4, 255);
        std::fill(rgba.end() - 4, rgba.end(), 0);
        const int stride = size.Width + 2;
        // Filled with 7 so that a write into the two padding bytes of a row would show.
        std::vector<std::uint8_t> plain(static_cast<std::size_t>(stride) * static_cast<std::size_t>(size.Height), 7), fast = plain;
        SensorEffects::GreyScalar(rgba.data(), size.Width, size.Height, plain.data(), stride);
        SensorEffects::Grey(rgba.data(), size.Width, size.Height, fast.data(), stride);
        EXPECT_EQ(plain, fast);
        EXPECT_EQ(plain[0], 255);
        EXPECT_EQ(plain[static_cast<std::size_t>(stride) * static_cast<std::size_t>(size.Height - 1) + static_cast<std::size_t>(size.Width - 1)], 0);
        EXPECT_EQ(plain[static_cast<std::size_t>(size.Width)], 7) << "the padding untouched";
        const std::uint8_t* p = &rgba[4];
        // The weights add up to 1000 and the 500 rounds to nearest: (10, 20, 30) gives 18150 +
        // 500, so 18, and white gives exactly 255.
        EXPECT_EQ(plain[1], (299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000);
    }
    // Every luma level the vector code might round otherwise: grey pixels of each value, and red
    // ones (299 thousandths a step).
    std::vector<std::uint8_t> ramp;
    for (int v = 0; v < 256; ++v) {
        ramp.insert(ramp.end(), { static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), 255 });
        // A red of 5 has luma 1.495, just under the half, and must become 1; a slightly inexact
        // float path could go wrong near such values.
        ramp.insert(ramp.end(), { static_cast<std::uint8_t>(v), 0, 0, 255 });
    }
    std::vector<std::uint8_t> plain(512), fast(512);
    SensorEffects::GreyScalar(ramp.data(), 512, 1, plain.data(), 512);
    SensorEffects::Grey(ramp.data(), 512, 1, fast.data(), 512);
    EXPECT_EQ(plain, fast);
}

TEST(SensorEffects, LightingIsTheLumaUnderGainBiasAndVignette)
{
    for (const Size& size : Sizes) {
        SCOPED_TRACE(testing::Message() << size.Width << "x" << size.Height);
        const auto rgba = RandomRgba(size, static_cast<unsigned>(size.Width));
        const std::size_t count = rgba.size() / 4;
        for (const float vignette : { 0.0f, 0.3f }) {
            // The last value is the squared distance from the centre to a corner, 342.25 + 30.25 =
            // 372.5 for 37 by 11, and is kept at 1 or more.
            const SensorEffects::Lighting lighting { 1.3f, -7.5f, vignette, size.Width / 2.0f, size.Height / 2.0f,
                std::max(size.Width * size.Width / 4.0f + size.Height * size.Height / 4.0f, 1.0f) };
            std::vector<float> plain(count), fast(count);
            SensorEffects::LightScalar(rgba.data(), size.Width, size.Height, lighting, plain.data());
            SensorEffects::Light(rgba.data(), size.Width, size.Height, lighting, fast.data());
            EXPECT_TRUE(SameBits(plain, fast)) << "vignette " << vignette;
            if (vignette == 0.0f) {
                const float luma = static_cast<float>(299 * rgba[0] + 587 * rgba[1] + 114 * rgba[2]) / 1000.0f;
                // No clamping is expected at this stage: white would give 1.3 * 255 - 7.5 = 324,
                // and black -7.5.
                EXPECT_FLOAT_EQ(plain[0], 1.3f * luma - 7.5f);
            } else {
                // The corners are darker than they would be without it.
                const float luma = static_cast<float>(299 * rgba[0] + 587 * rgba[1] + 114 * rgba[2]) / 1000.0f;
                // The small allowance covers float rounding and a pixel too dark for the vignette
                // to change it visibly.
                EXPECT_LT(plain[0], 1.3f * luma - 7.5f + 1e-3f);
            }
        }
    }
}

TEST(SensorEffects, TheBlurIsASeparableGaussianWithTheBorderRepeated)
{
    for (const Size& size : Sizes) {
        for (const float sigma : { 0.7f, 1.6f }) {
            SCOPED_TRACE(testing::Message() << size.Width << "x" << size.Height << ", sigma " << sigma);
            const auto rgba = RandomRgba(size, static_cast<unsigned>(size.Height));
            std::vector<float> plain(rgba.size() / 4);
            for (std::size_t k = 0; k < plain.size(); ++k) {
                plain[k] = rgba[k * 4];
            }
            std::vector<float> fast = plain;
            // Two objects, so that nothing one run might keep can reach the other.
            SensorEffects a, b;
            a.BlurScalar(plain, size.Width, size.Height, sigma);
            b.Blur(fast, size.Width, size.Height, sigma);
            EXPECT_TRUE(SameBits(plain, fast));
        }
    }
    // A flat plane stays flat, a single bright pixel spreads symmetrically and keeps its total.
    SensorEffects effects;
    std::vector<float> flat(30 * 20, 100.0f);
    effects.Blur(flat, 30, 20, 1.0f);
    for (const float level : flat) {
        // Holds at the edges too, because the border is repeated; counting the outside as zero
        // would darken them.
        ASSERT_NEAR(level, 100.0f, 1e-3f);
    }
    std::vector<float> dot(31 * 21, 0.0f);
    // The middle of the plane, at least 10 pixels from every border. With a sigma of 1 practically
    // nothing gets that far, so the total can be expected to stay.
    dot[10 * 31 + 15] = 1000.0f;
    effects.Blur(dot, 31, 21, 1.0f);
    EXPECT_FLOAT_EQ(dot[10 * 31 + 14], dot[10 * 31 + 16]);
    EXPECT_FLOAT_EQ(dot[9 * 31 + 15], dot[11 * 31 + 15]);
    EXPECT_LT(dot[10 * 31 + 16], dot[10 * 31 + 15]);
    double total = 0.0;
    for (const float level : dot) {
        total += level;
    }
    EXPECT_NEAR(total, 1000.0, 0.05);
    std::vector<float> untouched { 1.0f, 2.0f, 3.0f };
    effects.Blur(untouched, 3, 1, 0.0f);
    EXPECT_EQ(untouched, (std::vector<float> { 1.0f, 2.0f, 3.0f })) << "no blur without a sigma";
}

TEST(SensorEffects, TheNoiseIsDrawnFromEachPixelsIndexAndTheLevelsRoundedIntoGrey)
{
    for (const Size& size : Sizes) {
        SCOPED_TRACE(testing::Message() << size.Width << "x" << size.Height);
        std::mt19937 random(static_cast<unsigned>(size.Width * size.Height));
        std::vector<float> plane(static_cast<std::size_t>(size.Width) * static_cast<std::size_t>(size.Height));
        for (float& level : plane) {
            // Beyond both ends too.
            level = static_cast<float>(random() % 3000) / 10.0f - 20.0f;
        }
        // Converting NaN to an integer is undefined in C++, so both versions have to settle it
        // beforehand, and in the same way.
        plane[0] = std::numeric_limits<float>::quiet_NaN();
        const int stride = size.Width + 3;
        for (const float noise : { 0.0f, 3.0f }) {
            SCOPED_TRACE(noise);
            std::vector<std::uint8_t> plain(static_cast<std::size_t>(stride) * static_cast<std::size_t>(size.Height), 7);
            std::vector<std::uint8_t> fast = plain;
            SensorEffects::QuantiseScalar(plane.data(), size.Width, size.Height, noise, 1234, plain.data(), stride);
            SensorEffects::Quantise(plane.data(), size.Width, size.Height, noise, 1234, fast.data(), stride);
            EXPECT_EQ(plain, fast);
            EXPECT_EQ(plain[0], 255) << "NaN to the top";
            EXPECT_EQ(plain[static_cast<std::size_t>(size.Width)], 7) << "the padding untouched";
            // In the one-pixel-wide image, byte 1 is padding and not the second pixel.
            if (size.Width > 1) {
                // The pixel's index is added to the seed, so its noise does not depend on the
                // order in which pixels are processed.
                const std::uint64_t bits = Platform::SplitMix::Mix(1234 + 1);
                // Four 16-bit parts, each scaled to 0..1, add up to a roughly bell-shaped value
                // with mean 2 and deviation sqrt(4 / 12) = 0.577. Subtracting 2 and dividing by
                // that gives the wanted sigma; with 3, the noise stays within about 10.4 levels
                // either way.
                const float sum = static_cast<float>((bits & 0xFFFF) + ((bits >> 16) & 0xFFFF) + ((bits >> 32) & 0xFFFF) + (bits >> 48)) / 65535.0f;
                const float level = plane[1] + (noise > 0.0f ? (sum - 2.0f) * noise / 0.57735027f : 0.0f);
                // Half is added before clamping and the cast cuts off the rest: 12.5 becomes 13,
                // -20 becomes 0 and 279 becomes 255.
                EXPECT_EQ(plain[1], static_cast<int>(std::clamp(level + 0.5f, 0.0f, 255.0f)));
            }
        }
    }
}

} // namespace
