/*
 * Checks the grey-level warp of a source plane and the square-to-quad map that drives it. The
 * tests build a plane with known bytes, derive a map from four corners or write its coefficients
 * directly, and compare the warped bytes with source pixels or with another kernel's output. The
 * expected values rest on one convention: a destination pixel centre (j + 0.5, i + 0.5) is divided
 * by the destination size to give (u, v), sent through the map, and lowered by half a pixel to
 * give the sampling position. In the kernel comparison the scalar loop is the reference for the
 * AVX2 one.
 */
#include "OCR/PlaqueProjection.h"
#include "OCR/WarpGrayKernels.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace {

using KelvarraAR::PlaqueProjection;
using Homography = PlaqueProjection::Homography;
using Platform::Vec2;
namespace Kernels = KelvarraAR::WarpGrayKernels;

constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// A packed or strided luma plane whose levels follow a formula of (x, y).
struct Plane {
    int Width { 0 };
    int Height { 0 };
    int RowStride { 0 };
    int PixelStride { 1 };
    std::vector<std::uint8_t> Bytes;

    // The fixed seed makes the levels repeatable from run to run. Bytes between pixels and after a
    // row keep 0xAA, so a read with the wrong stride picks up a level that does not belong to the
    // image.
    static Plane Make(int w, int h, int rowStride, int pixelStride, std::uint32_t seed)
    {
        Plane p { w, h, rowStride, pixelStride, {} };
        // No padding after the last pixel, so reads near the end of the buffer are exercised.
        p.Bytes.assign(static_cast<std::size_t>((h - 1) * rowStride + (w - 1) * pixelStride + 1), 0xAA);
        std::mt19937 random(seed);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                p.At(x, y) = static_cast<std::uint8_t>(random() & 0xFF);
            }
        }
        return p;
    }

    // With 160 x 100 pixels, row stride 323 and pixel stride 2, the last pixel is at 99 * 323 +
    // 159 * 2 = 32295, the final index of the 32296 bytes Make allocates.
    std::uint8_t& At(int x, int y) { return Bytes[static_cast<std::size_t>(y * RowStride + x * PixelStride)]; }

    std::vector<std::uint8_t> Warp(const Homography& H, int dstW, int dstH) const
    {
        std::vector<std::uint8_t> dst(static_cast<std::size_t>(dstW) * dstH);
        PlaqueProjection::WarpGray(Bytes, Width, Height, RowStride, PixelStride, H, dst, dstW, dstH);
        return dst;
    }

    // Hands the kernels a pointer into Bytes, so the plane must stay alive and keep its size while
    // a kernel reads it.
    Kernels::Source Source() const { return { Bytes.data(), Bytes.size(), Width, Height, RowStride, PixelStride }; }
};

TEST(Homography, AxisAlignedRectangleTakesTheAffineCase)
{
    Homography H;
    ASSERT_TRUE(Homography::TrySquareToQuad({ 10, 20 }, { 110, 20 }, { 110, 70 }, { 10, 70 }, H));
    // The coefficients read x = 100u + 10 and y = 50v + 20. With g and h exactly 0 the denominator
    // is 1 everywhere, which is why exact equality can be asked for here.
    EXPECT_EQ(H, (Homography { 100, 0, 10, 0, 50, 20, 0, 0 }));
}

TEST(Homography, MapsTheUnitSquareOntoAPerspectiveQuad)
{
    const std::array<Vec2, 4> quad { { { 412, 188 }, { 1490, 240 }, { 1422, 902 }, { 360, 850 } } };
    Homography H;
    ASSERT_TRUE(Homography::TrySquareToQuad(quad[0], quad[1], quad[2], quad[3], H));
    // The corners miss a parallelogram by 412 - 1490 + 1422 - 360 = -16 in x, so no affine map
    // reaches all four and a perspective term is needed.
    EXPECT_NE(H.g, 0.0f);
    const std::array<Vec2, 4> unit { { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } } };
    for (std::size_t k = 0; k < 4; ++k) {
        const float u = unit[k].x, v = unit[k].y;
        // The ninth coefficient of the matrix is fixed at 1 and not stored, hence the constant in
        // the denominator.
        const float w = H.g * u + H.h * v + 1.0f;
        EXPECT_NEAR((H.a * u + H.b * v + H.c) / w, quad[k].x, 1e-2f) << k;
        EXPECT_NEAR((H.d * u + H.e * v + H.f) / w, quad[k].y, 1e-2f) << k;
    }
}

TEST(Homography, DegenerateQuadFailsAndLeavesAllZero)
{
    // Starts from non-zero values so that the comparison with an empty map shows the failing call
    // cleared them.
    Homography H { 1, 2, 3, 4, 5, 6, 7, 8 };
    // The last three corners lie on y = 0, so the edges meeting at the third one, (-1, 0) and (1,
    // 0), have a cross product of 0 and the perspective terms cannot be solved for.
    EXPECT_FALSE(Homography::TrySquareToQuad({ 0, 5 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, H));
    EXPECT_EQ(H, Homography {});
}

TEST(WarpGray, AxisAlignedRectangleAtItsOwnSizeIsAnExactCopy)
{
    for (const int pixelStride : { 1, 2 }) {
        // Three spare bytes per row keep the row stride different from width times pixel stride.
        Plane src = Plane::Make(160, 100, 160 * pixelStride + 3, pixelStride, 7);
        Homography H;
        ASSERT_TRUE(Homography::TrySquareToQuad({ 10, 20 }, { 110, 20 }, { 110, 70 }, { 10, 70 }, H));
        // Column j has u = (j + 0.5) / 100, so x = 100u + 10 - 0.5 = j + 10. The sample falls on a
        // whole pixel and no neighbour is mixed in.
        const std::vector<std::uint8_t> dst = src.Warp(H, 100, 50);
        for (int i = 0; i < 50; ++i) {
            for (int j = 0; j < 100; ++j) {
                ASSERT_EQ(dst[static_cast<std::size_t>(i * 100 + j)], src.At(10 + j, 20 + i)) << "pixelStride " << pixelStride << " at " << j << "," << i;
            }
        }
    }
}

TEST(WarpGray, RoundsTheBilinearValueHalfUp)
{
    // Two columns 0 and 255, sampled halfway between: 127.5 becomes 128.
    Plane src { 2, 1, 2, 1, { 0, 255 } };
    // At the single pixel u = 0.5, so x = 0.5 + 0.5 - 0.5 = 0.5, midway between the two columns.
    const Homography H { 1, 0, 0.5f, 0, 1, 0, 0, 0 };
    EXPECT_EQ(src.Warp(H, 1, 1), std::vector<std::uint8_t> { 128 });
}

TEST(WarpGray, PointsBeyondThePlaneRepeatItsBorder)
{
    Plane src = Plane::Make(64, 40, 64, 1, 3);
    // The destination's left 30 columns map left of column 0, its right 10 beyond the last column.
    Homography H;
    ASSERT_TRUE(Homography::TrySquareToQuad({ -30, 5 }, { 74, 5 }, { 74, 25 }, { -30, 25 }, H));
    const std::vector<std::uint8_t> dst = src.Warp(H, 104, 20);
    for (int i = 0; i < 20; ++i) {
        // The quad is as wide as the destination, so column j samples source column j - 30.
        // Columns 0 to 28 fall on -30 to -2 and columns 95 to 103 on 65 to 73; the checks stop a
        // little short of the edge itself.
        for (int j = 0; j < 29; ++j) {
            ASSERT_EQ(dst[static_cast<std::size_t>(i * 104 + j)], src.At(0, 5 + i)) << j << "," << i;
        }
        for (int j = 95; j < 104; ++j) {
            ASSERT_EQ(dst[static_cast<std::size_t>(i * 104 + j)], src.At(63, 5 + i)) << j << "," << i;
        }
    }
}

TEST(WarpGray, WritesOnlyTheImageAndRejectsShortBuffers)
{
    Plane src = Plane::Make(32, 32, 32, 1, 5);
    Homography H;
    ASSERT_TRUE(Homography::TrySquareToQuad({ 2, 2 }, { 30, 4 }, { 28, 30 }, { 3, 27 }, H));
    // The image takes 20 * 10 = 200 bytes; the 5 behind it are guards that must keep 0x5A.
    std::vector<std::uint8_t> dst(20 * 10 + 5, 0x5A);
    PlaqueProjection::WarpGray(src.Bytes, 32, 32, 32, 1, H, dst, 20, 10);
    for (std::size_t k = 200; k < dst.size(); ++k) {
        EXPECT_EQ(dst[k], 0x5A);
    }

    // 33 rows of 32 bytes need 1056 source bytes, but the plane has 1024.
    EXPECT_THROW(PlaqueProjection::WarpGray(src.Bytes, 32, 33, 32, 1, H, dst, 20, 10), std::invalid_argument);
    EXPECT_THROW(PlaqueProjection::WarpGray(src.Bytes, 32, 32, 32, 0, H, dst, 20, 10), std::invalid_argument);
    // 21 * 10 = 210 bytes do not fit into the 205 of dst.
    EXPECT_THROW(PlaqueProjection::WarpGray(src.Bytes, 32, 32, 32, 1, H, dst, 21, 10), std::invalid_argument);
    // An image of width 0 needs no bytes, so an empty destination is accepted.
    EXPECT_NO_THROW(PlaqueProjection::WarpGray(src.Bytes, 32, 32, 32, 1, H, std::span<std::uint8_t> {}, 0, 10));
}

TEST(WarpGray, ClampIndex)
{
    // The second argument is the largest valid index, not a count: a row of 10 pixels is clamped
    // with 9.
    EXPECT_EQ(PlaqueProjection::Clamp(-1, 9), 0);
    EXPECT_EQ(PlaqueProjection::Clamp(0, 9), 0);
    EXPECT_EQ(PlaqueProjection::Clamp(8, 9), 8);
    EXPECT_EQ(PlaqueProjection::Clamp(9, 9), 9);
    EXPECT_EQ(PlaqueProjection::Clamp(10, 9), 9);
}

struct BrokenMapCase {
    const char* Name;
    Homography H;
    int DstW;
    // Which source pixel every destination pixel must repeat.
    int SrcX;
    int SrcY;
};

class BrokenMap : public testing::TestWithParam<BrokenMapCase> { };

// A zero denominator, NaN or a huge coordinate must end on the border, never in an undefined
// float-to-int conversion; finite points far outside give the same border as points just outside.
TEST_P(BrokenMap, SamplesTheBorder)
{
    const BrokenMapCase c = GetParam();
    Plane src = Plane::Make(24, 16, 24, 1, 11);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            // The largest level is 23 * 10 + 15 = 245, so nothing wraps in a byte. The four
            // corners get 0, 230, 15 and 245, which tells apart the borders a sample may end on.
            src.At(x, y) = static_cast<std::uint8_t>(x * 10 + y);
        }
    }
    const std::vector<std::uint8_t> dst = src.Warp(c.H, c.DstW, 1);
    for (int j = 0; j < c.DstW; ++j) {
        EXPECT_EQ(dst[static_cast<std::size_t>(j)], src.At(c.SrcX, c.SrcY)) << j;
    }
    std::vector<std::uint8_t> scalar(dst.size());
    // Calls the scalar kernel directly, so its border handling is compared whichever kernel
    // WarpGray used.
    Kernels::Scalar(src.Source(), c.H, scalar.data(), c.DstW, 1);
    EXPECT_EQ(scalar, dst);
}

// After the name come coefficients a to h, the destination width, and the expected source column
// and row. In InfiniteCoefficients u is above 0, so Inf * u + Inf stays +infinity instead of
// turning into NaN and ends at column 23. NaN itself ends at index 0 on both axes.
INSTANTIATE_TEST_SUITE_P(Maps, BrokenMap,
    testing::Values(BrokenMapCase { "AllNaN", { NaN, NaN, NaN, NaN, NaN, NaN, NaN, NaN }, 19, 0, 0 },
        BrokenMapCase { "InfiniteCoefficients", { Inf, 0, Inf, 0, 0, Inf, 0, 0 }, 19, 23, 15 },
        BrokenMapCase { "HugeFinite", { 0, 0, 3e38f, 0, 0, -3e38f, 0, 0 }, 19, 23, 0 },
        BrokenMapCase { "FarButFinite", { 0, 0, 1e20f, 0, 0, 1e20f, 0, 0 }, 19, 23, 15 },
        BrokenMapCase { "JustOutside", { 0, 0, 30, 0, 0, -8, 0, 0 }, 19, 23, 0 },
        // g = -2 makes the denominator exactly 0 at u = 0.5, the centre of column 1 of 3.
        BrokenMapCase { "ZeroDenominatorWithZeroNumerator", { 0, 0, 0, 0, 0, 0, -2, 0 }, 3, 0, 0 }),
    [](const testing::TestParamInfo<BrokenMapCase>& info) { return info.param.Name; });

TEST(WarpGray, ZeroDenominatorWithNonZeroNumeratorGoesToTheBorderOfItsSign)
{
    Plane src = Plane::Make(24, 16, 24, 1, 13);
    // u = 0.5 at the only column: x = (10 u) / 0 = +infinity, y = (-10 u) / 0 = -infinity.
    const Homography H { 10, 0, 0, -10, 0, 0, -2, 0 };
    EXPECT_EQ(src.Warp(H, 1, 1), std::vector<std::uint8_t> { src.At(23, 0) });
}

// Padding is added to SrcW * PixelStride to form the row stride: 64 * 3 + 7 = 199 for the case
// with pixel stride 3.
struct KernelCase {
    int SrcW;
    int SrcH;
    int Padding;
    int PixelStride;
    int DstW;
    int DstH;
};

class Kernel : public testing::TestWithParam<KernelCase> { };

// The vector kernel gives the scalar loop's bytes exactly, over quads that also reach past the plane.
TEST_P(Kernel, VectorMatchesScalarBitForBit)
{
    // Has to come before the call of the AVX2 kernel, whose instructions a CPU without them cannot
    // execute.
    if (!Kernels::HasAvx2()) {
        GTEST_SKIP() << "no AVX2 on this CPU";
    }
    const KernelCase c = GetParam();
    const Plane src = Plane::Make(c.SrcW, c.SrcH, c.SrcW * c.PixelStride + c.Padding, c.PixelStride, 17);
    // Seeding from the shape gives repeatable quads, so a failing trial number can be run again.
    std::mt19937 random(static_cast<std::uint32_t>(c.SrcW * 31 + c.DstW));
    std::uniform_real_distribution<float> jitter(-0.25f, 0.25f);
    for (int trial = 0; trial < 20; ++trial) {
        const float w = static_cast<float>(c.SrcW), h = static_cast<float>(c.SrcH);
        // Corners move by up to a quarter of the plane. For a width of 320 the left ones stay
        // within -80 to 80 and the right ones within 240 to 400, so they cannot change places.
        const std::array<Vec2, 4> quad { { { w * jitter(random), h * jitter(random) }, { w * (1.0f + jitter(random)), h * jitter(random) },
            { w * (1.0f + jitter(random)), h * (1.0f + jitter(random)) }, { w * jitter(random), h * (1.0f + jitter(random)) } } };
        Homography H;
        ASSERT_TRUE(Homography::TrySquareToQuad(quad[0], quad[1], quad[2], quad[3], H));
        std::vector<std::uint8_t> scalar(static_cast<std::size_t>(c.DstW) * c.DstH);
        std::vector<std::uint8_t> vector(scalar.size());
        Kernels::Scalar(src.Source(), H, scalar.data(), c.DstW, c.DstH);
        Kernels::Avx2(src.Source(), H, vector.data(), c.DstW, c.DstH);
        ASSERT_EQ(vector, scalar) << "trial " << trial;
        // The public entry must give the reference bytes too, whichever kernel it picks.
        ASSERT_EQ(src.Warp(H, c.DstW, c.DstH), scalar) << "trial " << trial;
    }
}

// The shapes vary pixel stride, row padding and odd sizes. In the 1 x 1 source the single pixel
// has to supply all 17 x 3 results.
INSTANTIATE_TEST_SUITE_P(Shapes, Kernel,
    testing::Values(KernelCase { 320, 240, 0, 1, 200, 120 }, KernelCase { 321, 199, 5, 1, 203, 77 }, KernelCase { 160, 90, 0, 2, 97, 61 },
        KernelCase { 64, 48, 7, 3, 40, 33 }, KernelCase { 9, 7, 0, 1, 15, 5 }, KernelCase { 1, 1, 0, 1, 17, 3 }),
    [](const testing::TestParamInfo<KernelCase>& info) {
        // GoogleTest wants unique names of letters, digits and underscores, so the fields are
        // joined by words, as in 320x240Padding0Stride1To200x120.
        const KernelCase& c = info.param;
        return std::to_string(c.SrcW) + "x" + std::to_string(c.SrcH) + "Padding" + std::to_string(c.Padding) + "Stride"
            + std::to_string(c.PixelStride) + "To" + std::to_string(c.DstW) + "x" + std::to_string(c.DstH);
    });

} // namespace
