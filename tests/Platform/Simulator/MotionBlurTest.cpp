// The smear of a moving camera: a box filter along the image's travel during the exposure.
#include "Platform/Simulator/MotionBlur.h"

#include <cstdint>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Platform::CameraImageBuffer;
using Platform::MotionBlur;
using Platform::Vec2;

// A dark 20 x 9 plane (rows padded to 24 bytes) with one bright pixel at (10, 4).
CameraImageBuffer Dot()
{
    CameraImageBuffer frame;
    frame.Width = 20;
    frame.Height = 9;
    frame.Planes.resize(1);
    frame.Planes[0].RowStride = 24;
    frame.Planes[0].Data.assign(24 * 9, 0);
    frame.Planes[0].Data[4 * 24 + 10] = 250;
    return frame;
}

int At(const CameraImageBuffer& frame, int x, int y) { return frame.Planes[0].Data[static_cast<std::size_t>(y * 24 + x)]; }

TEST(MotionBlur, APointBecomesALineAlongTheTravelCentredOnItAndKeepsItsLight)
{
    struct Case {
        Vec2 Travel;
        // The line's pixels from the dot, one per sample.
        int Dx;
        int Dy;
    };
    for (const Case c : { Case { { 4.0f, 0.0f }, 1, 0 }, Case { { 0.0f, -4.0f }, 0, 1 } }) {
        SCOPED_TRACE(testing::Message() << "travel " << c.Travel.x << ", " << c.Travel.y);
        CameraImageBuffer frame = Dot();
        MotionBlur blur;
        blur.Apply(frame, c.Travel);
        // Five samples over four pixels of travel: 50 at each of five pixels, centred on the dot.
        for (int k = -2; k <= 2; ++k) {
            EXPECT_EQ(At(frame, 10 + k * c.Dx, 4 + k * c.Dy), 50) << "pixel " << k;
        }
        int total = 0;
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 20; ++x) {
                total += At(frame, x, y);
            }
        }
        EXPECT_EQ(total, 250);
        EXPECT_EQ(frame.Planes[0].Data[4 * 24 + 21], 0) << "the row padding is left alone";
    }
}

TEST(MotionBlur, UnderHalfAPixelOrAnEmptyFrameChangesNothing)
{
    CameraImageBuffer frame = Dot();
    MotionBlur blur;
    blur.Apply(frame, { 0.3f, 0.3f });
    EXPECT_EQ(frame.Planes[0].Data, Dot().Planes[0].Data);
    CameraImageBuffer empty;
    blur.Apply(empty, { 10.0f, 0.0f });
    EXPECT_TRUE(empty.Planes.empty());
    EXPECT_NEAR(MotionBlur::Sigma(12.0f), 3.4641f, 1e-3f);
}

} // namespace
