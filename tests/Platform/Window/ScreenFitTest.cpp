// Where the phone's screen lies in a window of any size.
#include "Platform/Window/ScreenFit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Platform::ScreenFit;
using Platform::Vec2;

// X and Y are the margins left of and above the picture, Width and Height its size, all in window
// pixels.
struct FitCase {
    std::string Name;
    int WindowWidth;
    int WindowHeight;
    int X, Y, Width, Height;
};

class ScreenFitOf : public testing::TestWithParam<FitCase> { };

TEST_P(ScreenFitOf, KeepsThePhonesAspectCentred)
{
    const FitCase& c = GetParam();
    const ScreenFit fit = ScreenFit::Of(1080, 2340, c.WindowWidth, c.WindowHeight);
    EXPECT_EQ(fit.X, c.X);
    EXPECT_EQ(fit.Y, c.Y);
    EXPECT_EQ(fit.Width, c.Width);
    EXPECT_EQ(fit.Height, c.Height);
    // The empty window fits a picture of no size, which has no scale to convert a point back with,
    // so the round trip is left out.
    if (fit.Width > 0) {
        // A screen pixel's middle comes back to itself.
        const Vec2 pixel { 540.5f, 1000.5f };
        const Vec2 back = fit.ScreenPixel(fit.WindowPoint(pixel));
        EXPECT_NEAR(back.x, pixel.x, 1e-2f);
        EXPECT_NEAR(back.y, pixel.y, 1e-2f);
    }
}

// The tighter side sets the scale. At 800 x 1170 the height allows 0.5 and the width about 0.74,
// so the picture is 540 wide and (800 - 540) / 2 = 130 remains on each side.
INSTANTIATE_TEST_SUITE_P(Cases, ScreenFitOf,
    testing::Values(FitCase { "Exact", 540, 1170, 0, 0, 540, 1170 }, FitCase { "WideWindowHasSideMargins", 800, 1170, 130, 0, 540, 1170 },
        FitCase { "TallWindowHasTopAndBottomMargins", 540, 1400, 0, 115, 540, 1170 }, FitCase { "EmptyWindow", 0, 0, 0, 0, 0, 0 }),
    [](const testing::TestParamInfo<FitCase>& info) { return info.param.Name; });

TEST(ScreenFit, PointsInTheMarginsAreOffTheScreen)
{
    const ScreenFit fit = ScreenFit::Of(1080, 2340, 800, 1170);
    // The picture covers x from 130 to 670. At two screen pixels to a window pixel, 129 maps to -2
    // and 671 to 1082, both outside 0 to 1080, while 131 maps to 2.
    EXPECT_FALSE(fit.Contains(fit.ScreenPixel({ 129.0f, 500.0f })));
    EXPECT_TRUE(fit.Contains(fit.ScreenPixel({ 131.0f, 500.0f })));
    EXPECT_FALSE(fit.Contains(fit.ScreenPixel({ 671.0f, 500.0f })));
}

} // namespace
