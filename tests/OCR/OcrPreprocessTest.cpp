#include "OCR/OcrPreprocess.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace {

using KelvarraAR::OcrPreprocess;
using Bytes = std::vector<std::uint8_t>;

Bytes Levels(std::initializer_list<std::pair<int, std::uint8_t>> runs)
{
    Bytes img;
    for (const auto& [count, level] : runs) {
        img.insert(img.end(), static_cast<std::size_t>(count), level);
    }
    return img;
}

TEST(Percentile, FirstLevelReachingTheTruncatedTarget)
{
    std::array<std::int32_t, 256> hist {};
    hist[40] = 9;
    hist[200] = 1;
    EXPECT_EQ(OcrPreprocess::Percentile(hist, 10, 0.98f), 40);
    EXPECT_EQ(OcrPreprocess::Percentile(hist, 10, 1.0f), 200);
    // A target of 0 answers level 0 though no pixel has it.
    EXPECT_EQ(OcrPreprocess::Percentile(hist, 0, 0.5f), 0);
    EXPECT_EQ(OcrPreprocess::Percentile(hist, 10, 0.05f), 0);
    // Counts that never reach the target give 255.
    EXPECT_EQ(OcrPreprocess::Percentile(hist, 100, 0.5f), 255);
    EXPECT_EQ(OcrPreprocess::Percentile(hist, 10, std::numeric_limits<float>::quiet_NaN()), 0);
}

struct StretchCase {
    const char* Name;
    Bytes Image;
    Bytes Expected;
};

class Stretch : public testing::TestWithParam<StretchCase> { };

TEST_P(Stretch, MapsThePercentileSpanOntoTheFullRange)
{
    Bytes img = GetParam().Image;
    img.push_back(7);
    OcrPreprocess::StretchContrast(img, static_cast<int>(img.size()) - 1, 0.02f, 0.98f);
    EXPECT_EQ(img.back(), 7) << "only the first count bytes change";
    img.pop_back();
    EXPECT_EQ(img, GetParam().Expected);
}

Bytes Ramp()
{
    Bytes img(256);
    for (int i = 0; i < 256; ++i) {
        img[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    }
    return img;
}

// The ramp's 2% and 98% levels are 4 and 249: 245 levels stretched, the ends clamped.
Bytes StretchedRamp()
{
    Bytes img(256);
    for (int i = 0; i < 256; ++i) {
        img[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(255.0f / 245.0f * static_cast<float>(i - 4) + 0.5f), 0, 255));
    }
    return img;
}

INSTANTIATE_TEST_SUITE_P(Images, Stretch,
    testing::Values(
        // lo 88, hi 112, range 24: 255 / 24 x 12 + 0.5 gives 128.
        StretchCase { "FlatImageWidenedAroundItsLevel", Levels({ { 50, 100 } }), Levels({ { 50, 128 } }) },
        // Below 50 pixels the low target is 0, so lo is 0 and the span 0..100 is not widened.
        StretchCase { "FlatImageBelowFiftyPixels", Levels({ { 49, 100 } }), Levels({ { 49, 255 } }) },
        // lo 5 and hi 10 widen to 0..19 (range 19), not shifted up to 0..24.
        StretchCase { "NarrowSpanStopsAtZero", Levels({ { 50, 5 }, { 50, 10 } }), Levels({ { 50, 67 }, { 50, 134 } }) },
        StretchCase { "RampClampsBothEnds", Ramp(), StretchedRamp() }),
    [](const testing::TestParamInfo<StretchCase>& info) { return info.param.Name; });

struct PolarityCase {
    const char* Name;
    Bytes Image;
    int Count;
    bool LightOnDark;
};

void PrintTo(const PolarityCase& c, std::ostream* os) { *os << c.Name; }

class Polarity : public testing::TestWithParam<PolarityCase> { };

TEST_P(Polarity, MedianBelow128IsLightOnDark)
{
    EXPECT_EQ(OcrPreprocess::IsLightOnDark(GetParam().Image, GetParam().Count), GetParam().LightOnDark);
}

INSTANTIATE_TEST_SUITE_P(Medians, Polarity,
    testing::Values(PolarityCase { "OddMedian127", Levels({ { 5, 0 }, { 1, 127 }, { 5, 255 } }), 11, true },
        PolarityCase { "OddMedian128", Levels({ { 5, 128 }, { 5, 0 }, { 5, 255 } }), 15, false },
        PolarityCase { "SingleLightPixel", Levels({ { 1, 255 } }), 1, false },
        PolarityCase { "SingleDarkPixel", Levels({ { 1, 127 } }), 1, true },
        // The middle pixel is light though the lower half reaches exactly half the count.
        PolarityCase { "OneMoreLightThanDark", Levels({ { 512, 10 }, { 513, 200 } }), 1025, false },
        PolarityCase { "OneMoreDarkThanLight", Levels({ { 513, 10 }, { 512, 200 } }), 1025, true },
        // An even count takes the mean of the two middle levels.
        PolarityCase { "EvenMean163", Levels({ { 5, 127 }, { 5, 200 } }), 10, false },
        PolarityCase { "EvenMean127_5", Levels({ { 5, 127 }, { 5, 128 } }), 10, true },
        PolarityCase { "EvenMean128", Levels({ { 5, 127 }, { 5, 129 } }), 10, false },
        PolarityCase { "EvenMedianOfEqualLevels", Levels({ { 5, 128 }, { 5, 200 } }), 10, false },
        // Only the first count bytes are looked at.
        PolarityCase { "FirstCountBytesOnly", Levels({ { 4, 10 }, { 6, 250 } }), 4, true }),
    [](const testing::TestParamInfo<PolarityCase>& info) { return info.param.Name; });

TEST(Invert, TwiceRestores)
{
    const Bytes original = Ramp();
    Bytes img = original;
    OcrPreprocess::Invert(img, 256);
    EXPECT_EQ(img[0], 255);
    EXPECT_EQ(img[200], 55);
    OcrPreprocess::Invert(img, 256);
    EXPECT_EQ(img, original);
}

TEST(Filters, RejectCountsBeyondTheBuffer)
{
    Bytes img(10, 1);
    EXPECT_THROW(OcrPreprocess::Invert(img, 11), std::invalid_argument);
    EXPECT_THROW(OcrPreprocess::StretchContrast(img, -1, 0.02f, 0.98f), std::invalid_argument);
    EXPECT_THROW(OcrPreprocess::IsLightOnDark(img, 11), std::invalid_argument);
    EXPECT_THROW(OcrPreprocess::AdaptiveThreshold(img, 5, 3, 15, 0.15f), std::invalid_argument);
    EXPECT_NO_THROW(OcrPreprocess::AdaptiveThreshold(img, 0, 3, 15, 0.15f));
}

// The filter as stated: exact window sums from a copy, compared as n x v > (1 - t) x sum in float.
Bytes ThresholdReference(const Bytes& img, int w, int h, int window, float t)
{
    const int r = std::max(1, window / 2);
    Bytes out(img.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            long long sum = 0;
            long long n = 0;
            for (int yy = std::max(0, y - r); yy <= std::min(h - 1, y + r); ++yy) {
                for (int xx = std::max(0, x - r); xx <= std::min(w - 1, x + r); ++xx) {
                    sum += img[static_cast<std::size_t>(yy * w + xx)];
                    ++n;
                }
            }
            const long long v = img[static_cast<std::size_t>(y * w + x)];
            out[static_cast<std::size_t>(y * w + x)] = static_cast<float>(n * v) > (1.0f - t) * static_cast<float>(sum) ? 255 : 0;
        }
    }
    return out;
}

TEST(AdaptiveThreshold, UniformImages)
{
    Bytes grey(30 * 20, 90);
    OcrPreprocess::AdaptiveThreshold(grey, 30, 20, 15, 0.15f);
    EXPECT_EQ(grey, Bytes(30 * 20, 255));
    Bytes black(30 * 20, 0);
    OcrPreprocess::AdaptiveThreshold(black, 30, 20, 15, 0.15f);
    EXPECT_EQ(black, Bytes(30 * 20, 0));
}

TEST(AdaptiveThreshold, WindowsUseTheLevelsBeforeThresholding)
{
    // Window 3 (r 1): x = 1 sees 100 + 120 + 100, not 255 + 120 + 100 after x = 0 turned white.
    Bytes img { 100, 120, 100 };
    OcrPreprocess::AdaptiveThreshold(img, 3, 1, 2, 0.15f);
    EXPECT_EQ(img, (Bytes { 255, 255, 255 }));
    // The window is clipped at the border: x = 0 averages 10 and 100 only.
    img = { 10, 100, 10 };
    OcrPreprocess::AdaptiveThreshold(img, 3, 1, 3, 0.15f);
    EXPECT_EQ(img, (Bytes { 0, 255, 0 }));
}

struct ThresholdCase {
    int W;
    int H;
    int Window;
};

class ThresholdShapes : public testing::TestWithParam<ThresholdCase> { };

TEST_P(ThresholdShapes, MatchesTheStatedFilterExactly)
{
    const ThresholdCase c = GetParam();
    std::mt19937 random(static_cast<std::uint32_t>(c.W * 7 + c.H));
    Bytes img(static_cast<std::size_t>(c.W) * c.H);
    // Blobs of similar levels, so that many pixels sit close to their local mean.
    for (int y = 0; y < c.H; ++y) {
        for (int x = 0; x < c.W; ++x) {
            img[static_cast<std::size_t>(y * c.W + x)] = static_cast<std::uint8_t>(100 + ((x / 3 + y / 4) % 5) * 8 + (random() % 13));
        }
    }
    const Bytes expected = ThresholdReference(img, c.W, c.H, c.Window, 0.15f);
    OcrPreprocess::AdaptiveThreshold(img, c.W, c.H, c.Window, 0.15f);
    EXPECT_EQ(img, expected);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ThresholdShapes,
    testing::Values(ThresholdCase { 61, 23, 15 }, ThresholdCase { 40, 40, 6 }, ThresholdCase { 17, 9, 40 }, ThresholdCase { 100, 3, 1 },
        ThresholdCase { 1, 12, 15 }, ThresholdCase { 83, 31, 16 }),
    [](const testing::TestParamInfo<ThresholdCase>& info) {
        return std::to_string(info.param.W) + "x" + std::to_string(info.param.H) + "Window" + std::to_string(info.param.Window);
    });

// Images of more than 2^31 / 255 pixels overflow 32-bit signed sums, and of more than 2^32 / 255
// unsigned ones. A white image with one grey column, one window over the whole image: the grey
// pixels lie below 0.85 x the mean and turn black; a sum that wrapped would make them white.
void ExpectGreyColumnFound(int w, int h)
{
    Bytes img(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 255);
    for (int y = 0; y < h; ++y) {
        img[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + 7] = 100;
    }
    Bytes expected(img.size(), 255);
    for (int y = 0; y < h; ++y) {
        expected[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + 7] = 0;
    }
    OcrPreprocess::AdaptiveThreshold(img, w, h, 3 * std::max(w, h), 0.15f);
    EXPECT_TRUE(img == expected) << w << " x " << h;
}

TEST(AdaptiveThreshold, LargeImagesDoNotOverflowTheSums)
{
    ExpectGreyColumnFound(4200, 2100);
    ExpectGreyColumnFound(4200, 4100);
}

} // namespace
