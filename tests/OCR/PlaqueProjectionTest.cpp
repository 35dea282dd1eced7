/*
 * Checks the plaque geometry of PlaqueProjection against numbers worked out by hand. The tests
 * follow the path of the data: a physical size is chosen, its corners are placed in the world, the
 * display matrix is read and turned into a pinhole mapping, the corners are projected to pixels,
 * and the resulting quad is judged and given an output size. Quads run top left, top right, bottom
 * right, bottom left in pixels with y down. The Projection fixture shares one camera and plaque
 * between the two projection paths.
 */
#include "OCR/PlaqueProjection.h"

#include "Platform/Core/Pose.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

using KelvarraAR::PinholeMapping;
using KelvarraAR::PlaqueProjection;
using Platform::Mat4;
using Platform::Pose;
using Platform::Quat;
using Platform::Vec2;
using Platform::Vec3;
using Platform::Vec4;
using Quad = std::array<Vec2, 4>;

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

struct SizeCase {
    const char* Name;
    Vec2 Reference;
    bool ReferenceSpecified;
    Vec2 Runtime;
    Vec2 Override;
    Vec2 Fallback;
    bool Found;
    Vec2 Size;
    std::string_view Source;
};

class PlaqueSize : public testing::TestWithParam<SizeCase> { };

TEST_P(PlaqueSize, TakesTheFirstValidSource)
{
    const SizeCase c = GetParam();
    // Both outputs start with values that no case expects, so the NoneValid row proves that a
    // failed search still writes a zero size and "none".
    Vec2 size { -1.0f, -1.0f };
    std::string_view source = "unset";
    EXPECT_EQ(PlaqueProjection::TryGetPlaqueSize(c.Reference, c.ReferenceSpecified, c.Runtime, c.Override, c.Fallback, size, source), c.Found);
    EXPECT_EQ(size, c.Size);
    EXPECT_EQ(source, c.Source);
}

constexpr Vec2 None {};
// The order is override, reference size if marked as specified, runtime size, fallback. In the
// fourth row 0.001 x 0.4 is refused for its first component alone, so 0.3 x 0.2 is taken. In the
// last row 0.01 sits exactly on the limit, which is exclusive, and 0.5 x 0.0 has a zero side.
INSTANTIATE_TEST_SUITE_P(Sources, PlaqueSize,
    testing::Values(
        SizeCase { "Override", { 0.5f, 0.4f }, true, { 0.6f, 0.6f }, { 0.2f, 0.1f }, { 0.3f, 0.2f }, true, { 0.2f, 0.1f }, "story override" },
        SizeCase { "SpecifiedReference", { 0.5f, 0.4f }, true, { 0.6f, 0.6f }, None, { 0.3f, 0.2f }, true, { 0.5f, 0.4f }, "reference image specified size" },
        SizeCase { "UnspecifiedReferenceSkipped", { 0.5f, 0.4f }, false, { 0.6f, 0.6f }, None, { 0.3f, 0.2f }, true, { 0.6f, 0.6f }, "tracked image runtime size" },
        SizeCase { "OneSmallComponentInvalidatesTheRuntimeSize", None, false, { 0.001f, 0.4f }, None, { 0.3f, 0.2f }, true, { 0.3f, 0.2f }, "global fallback" },
        SizeCase { "NoneValid", { 0.01f, 0.5f }, true, None, None, { 0.5f, 0.0f }, false, None, "none" }),
    [](const testing::TestParamInfo<SizeCase>& info) { return info.param.Name; });

TEST(PlaqueSize, ValidAboveOneCentimetreAndNeverNaN)
{
    EXPECT_FALSE(PlaqueProjection::IsValid({ 0.01f, 0.3f }));
    EXPECT_TRUE(PlaqueProjection::IsValid({ 0.0101f, 0.0101f }));
    // Ordered comparisons with NaN are false, so validity has to ask whether a component is above
    // the limit; asking whether it is below would let NaN through.
    EXPECT_FALSE(PlaqueProjection::IsValid({ std::nanf(""), 0.3f }));
    EXPECT_FALSE(PlaqueProjection::IsValid({ 0.3f, -1.0f }));
}

TEST(WorldCorners, LieInTheImagePlaneWithTopAlongLocalZ)
{
    std::array<Vec3, 4> corners;
    // The region is x, y, width and height as fractions of the image, from its top left. Corner 0
    // has u = 0 and v = 0, giving x = (0 - 0.5) * 0.4 = -0.2 and z = (0.5 - 0) * 0.2 = 0.1.
    PlaqueProjection::GetWorldCorners(Mat4::Identity(), { 0.4f, 0.2f }, { 0.0f, 0.0f, 1.0f, 1.0f }, corners);
    EXPECT_EQ(corners[0], (Vec3 { -0.2f, 0.0f, 0.1f }));
    EXPECT_EQ(corners[1], (Vec3 { 0.2f, 0.0f, 0.1f }));
    EXPECT_EQ(corners[2], (Vec3 { 0.2f, 0.0f, -0.1f }));
    EXPECT_EQ(corners[3], (Vec3 { -0.2f, 0.0f, -0.1f }));

    // A sub-region, through the tracked image's pose.
    const Pose pose { { 1.0f, 0.0f, 2.0f }, Quat::AngleAxis(90.0f, Vec3::Up()) };
    // The region spans u from 0.5 to 1 and v from 0.25 to 0.75, so local x runs from 0 to 0.2 and
    // local z from 0.05 down to -0.05.
    PlaqueProjection::GetWorldCorners(pose.LocalToWorld(), { 0.4f, 0.2f }, { 0.5f, 0.25f, 0.5f, 0.5f }, corners);
    const Vec3 expectedTl = pose.LocalToWorld().MultiplyPoint3x4({ 0.0f, 0.0f, 0.05f });
    const Vec3 expectedBr = pose.LocalToWorld().MultiplyPoint3x4({ 0.2f, 0.0f, -0.05f });
    EXPECT_NEAR(Vec3::Distance(corners[0], expectedTl), 0.0f, 1e-6f);
    EXPECT_NEAR(Vec3::Distance(corners[2], expectedBr), 0.0f, 1e-6f);
    EXPECT_NEAR(Vec3::Distance(PlaqueProjection::ToWorld(pose.LocalToWorld(), { 0.4f, 0.2f }, 0.5f, 0.5f), pose.Position), 0.0f, 1e-6f);
}

// Rows (0, -1, 1), (1, 0, 0), (0, 0, 1): a quarter turn that only the column reading keeps in range.
Mat4 QuarterTurn()
{
    // Read by columns, (u, v) becomes (1 - v, u), which maps the unit square onto itself. Read by
    // rows it becomes (v, -u), so (1, 0) goes to (0, -1) and leaves the square.
    return Mat4::FromRows({ 0.0f, -1.0f, 1.0f, 0.0f }, { 1.0f, 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 1.0f, 0.0f }, { 0.0f, 0.0f, 0.0f, 1.0f });
}

// The last argument of CornersInside and ApplyDisplayMatrix selects the row-vector reading when
// true. DetectRowVector prefers that reading and answers false where the column reading alone
// fits.
TEST(DisplayMatrix, ReadingsAndDetection)
{
    EXPECT_TRUE(PlaqueProjection::CornersInside(Mat4::Identity(), true));
    EXPECT_TRUE(PlaqueProjection::CornersInside(Mat4::Identity(), false));
    EXPECT_TRUE(PlaqueProjection::DetectRowVector(Mat4::Identity()));

    const Mat4 m = QuarterTurn();
    EXPECT_EQ(PlaqueProjection::ApplyDisplayMatrix(m, { 0.25f, 0.75f }, false), (Vec2 { 0.25f, 0.25f }));
    EXPECT_EQ(PlaqueProjection::ApplyDisplayMatrix(m, { 1.0f, 0.0f }, true), (Vec2 { 0.0f, -1.0f }));
    EXPECT_FALSE(PlaqueProjection::CornersInside(m, true));
    EXPECT_TRUE(PlaqueProjection::CornersInside(m, false));
    EXPECT_FALSE(PlaqueProjection::DetectRowVector(m));

    // Neither reading fits: row-vector wins.
    EXPECT_TRUE(PlaqueProjection::DetectRowVector(Mat4::Scale({ 3.0f, 3.0f, 1.0f })));
    // The bounds are inclusive at -0.02 and 1.02.
    Mat4 edge = Mat4::Identity();
    // The row reading adds m20 to the resulting x, the column reading adds m02. A corner with u =
    // 0 therefore comes out at -0.02 in either.
    edge.m20 = -0.02f;
    edge.m02 = -0.02f;
    EXPECT_TRUE(PlaqueProjection::CornersInside(edge, true));
    EXPECT_TRUE(PlaqueProjection::CornersInside(edge, false));
    edge.m20 = -0.03f;
    EXPECT_FALSE(PlaqueProjection::CornersInside(edge, true));
}

// Snap returns a signed unit axis. The larger magnitude decides, and a zero component counts as
// positive, so (0, 0) gives (1, 0) rather than a zero vector.
TEST(Pinhole, SnapPicksTheDominantAxisWithTiesToX)
{
    EXPECT_EQ(PlaqueProjection::Snap({ 0.3f, -0.3f }), (Vec2 { 1.0f, 0.0f }));
    EXPECT_EQ(PlaqueProjection::Snap({ 0.0f, 0.0f }), (Vec2 { 1.0f, 0.0f }));
    EXPECT_EQ(PlaqueProjection::Snap({ 0.1f, -0.4f }), (Vec2 { 0.0f, -1.0f }));
    EXPECT_EQ(PlaqueProjection::Snap({ -2.0f, 1.0f }), (Vec2 { -1.0f, 0.0f }));
    EXPECT_EQ(PlaqueProjection::Snap({ -0.0f, 0.5f }), (Vec2 { 0.0f, 1.0f }));
}

TEST(Pinhole, AxesFollowTheDisplayMatrixAndFlip)
{
    const Platform::CameraIntrinsics intr { { 500.0f, 510.0f }, { 320.0f, 240.0f }, 640, 480 };
    const PinholeMapping flipped = PlaqueProjection::BuildPinhole(intr, Mat4::Identity(), true, true);
    EXPECT_EQ(flipped.fx, 500.0f);
    EXPECT_EQ(flipped.fy, 510.0f);
    EXPECT_EQ(flipped.cx, 320.0f);
    EXPECT_EQ(flipped.cy, 240.0f);
    EXPECT_EQ(flipped.screenRight, (Vec2 { 1.0f, 0.0f }));
    EXPECT_EQ(flipped.screenUp, (Vec2 { 0.0f, -1.0f }));

    const PinholeMapping plain = PlaqueProjection::BuildPinhole(intr, Mat4::Identity(), false, false);
    EXPECT_EQ(plain.screenUp, (Vec2 { 0.0f, 1.0f }));

    // Portrait: the view's right runs down the image, its up to the image's left.
    const PinholeMapping portrait = PlaqueProjection::BuildPinhole(intr, QuarterTurn(), false, false);
    // In the column reading a step in u moves by (0, 1) and a step in v by (-1, 0), which are the
    // first two columns of the quarter turn.
    EXPECT_EQ(portrait.screenRight, (Vec2 { 0.0f, 1.0f }));
    EXPECT_EQ(portrait.screenUp, (Vec2 { -1.0f, 0.0f }));
}

// A 0.4 x 0.2 m plaque 2 m ahead of a camera, facing it, seen through a 640 x 480 pinhole.
class Projection : public testing::Test {
protected:
    Pose Camera { { 0.3f, 1.5f, -1.0f }, Quat::AngleAxis(30.0f, Vec3::Up()) };
    Platform::CameraIntrinsics Intrinsics { { 500.0f, 500.0f }, { 320.0f, 240.0f }, 640, 480 };
    std::array<Vec3, 4> World;
    // Half the plaque is 0.2 m wide and 0.1 m high. At 2 m with a focal length of 500 that is 50
    // and 25 px around the centre (320, 240).
    Quad Expected { { { 270.0f, 215.0f }, { 370.0f, 215.0f }, { 370.0f, 265.0f }, { 270.0f, 265.0f } } };

    void SetUp() override
    {
        // The plaque's normal (+Y) towards the camera, its top (+Z) up.
        const Pose plaque { Camera.LocalToWorld().MultiplyPoint3x4({ 0.0f, 0.0f, 2.0f }), Camera.Rotation * Quat::AngleAxis(-90.0f, Vec3::Right()) };
        // Turning by -90 degrees about the local right axis takes +Y to the camera's backward
        // direction and +Z to its up.
        PlaqueProjection::GetWorldCorners(plaque.LocalToWorld(), { 0.4f, 0.2f }, { 0.0f, 0.0f, 1.0f, 1.0f }, World);
    }

    // The viewport of the same pinhole: y up, depth along the view.
    PlaqueProjection::ViewportProjection Viewport() const
    {
        // Dividing by 640 and 480 turns pixels into the 0 to 1 range, and the 0.5 offsets are the
        // principal point, 320 / 640 and 240 / 480. The lambda holds this, so it must not outlive
        // the fixture.
        return [this](const Vec3& p) {
            const Vec3 c = Camera.WorldToLocal().MultiplyPoint3x4(p);
            return Vec3 { 0.5f + Intrinsics.FocalLength.x * c.x / c.z / 640.0f, 0.5f + Intrinsics.FocalLength.y * c.y / c.z / 480.0f, c.z };
        };
    }
};

// The pinhole path works from the world-to-camera matrix and the mapping, the display path from a
// viewport function and the display matrix. A change of convention in one shows up against the
// other.
TEST_F(Projection, BothPathsGiveTheUprightQuad)
{
    const PinholeMapping mapping = PlaqueProjection::BuildPinhole(Intrinsics, Mat4::Identity(), true, true);
    Quad pinhole;
    ASSERT_TRUE(PlaqueProjection::TryProjectPinhole(Camera.WorldToLocal(), mapping, World, pinhole));
    Quad display;
    ASSERT_TRUE(PlaqueProjection::TryProjectToImage(Viewport(), Mat4::Identity(), true, true, 640, 480, World, display));
    for (std::size_t k = 0; k < 4; ++k) {
        ExpectNear(pinhole[k], Expected[k], 1e-3f);
        ExpectNear(display[k], Expected[k], 1e-3f);
    }
    EXPECT_TRUE(PlaqueProjection::HasExpectedWinding(pinhole));
    EXPECT_TRUE(PlaqueProjection::IsInside(pinhole, 640, 480, 4.0f));
    EXPECT_NEAR(PlaqueProjection::AverageWidthPx(pinhole), 100.0f, 1e-3f);

    // Without the flip the image is upside down and the winding test rejects it.
    ASSERT_TRUE(PlaqueProjection::TryProjectPinhole(Camera.WorldToLocal(), PlaqueProjection::BuildPinhole(Intrinsics, Mat4::Identity(), true, false), World, pinhole));
    // The top corners now lie at y = 265 and the bottom ones at 215, which makes the order
    // anticlockwise on screen.
    EXPECT_FALSE(PlaqueProjection::HasExpectedWinding(pinhole));
}

// Both functions fill the quad corner by corner and return false at a depth of 0.05 m or less.
// After a false return the quad mixes new corners with old content, so a caller must not use it.
TEST_F(Projection, StopsAtTheFirstCornerTooCloseAndKeepsEarlierOnes)
{
    World[2] = Camera.LocalToWorld().MultiplyPoint3x4({ 0.2f, -0.1f, 0.04f });
    const Vec2 sentinel { -7.0f, -7.0f };
    Quad pinhole { sentinel, sentinel, sentinel, sentinel };
    const PinholeMapping mapping = PlaqueProjection::BuildPinhole(Intrinsics, Mat4::Identity(), true, true);
    EXPECT_FALSE(PlaqueProjection::TryProjectPinhole(Camera.WorldToLocal(), mapping, World, pinhole));
    Quad display { sentinel, sentinel, sentinel, sentinel };
    EXPECT_FALSE(PlaqueProjection::TryProjectToImage(Viewport(), Mat4::Identity(), true, true, 640, 480, World, display));
    for (const Quad& q : { pinhole, display }) {
        ExpectNear(q[0], Expected[0], 1e-3f);
        ExpectNear(q[1], Expected[1], 1e-3f);
        // Corner 3 is still 2 m away and would project on its own; finding it untouched shows that
        // the loop ends at the failing corner instead of skipping it.
        EXPECT_EQ(q[2], sentinel);
        EXPECT_EQ(q[3], sentinel);
    }

    // Exactly 0.05 m is too close; just beyond projects.
    World = { { { 0.0f, 0.0f, 1.0f }, { 0.1f, 0.0f, 1.0f }, { 0.1f, -0.1f, 0.05f }, { 0.0f, -0.1f, 1.0f } } };
    // With an identity camera matrix the depth is z itself, so 0.05f reaches the limit test
    // without rounding from a transform.
    EXPECT_FALSE(PlaqueProjection::TryProjectPinhole(Mat4::Identity(), mapping, World, pinhole));
    EXPECT_FALSE(PlaqueProjection::TryProjectToImage([](const Vec3& p) { return Vec3 { 0.5f, 0.5f, p.z }; }, Mat4::Identity(), true, true,
        640, 480, World, display));
    World[2].z = 0.0501f;
    EXPECT_TRUE(PlaqueProjection::TryProjectPinhole(Mat4::Identity(), mapping, World, pinhole));
}

struct WindingCase {
    const char* Name;
    Quad Corners;
    bool Expected;
};

class Winding : public testing::TestWithParam<WindingCase> { };

TEST_P(Winding, AcceptsOnlyConvexClockwiseQuads)
{
    EXPECT_EQ(PlaqueProjection::HasExpectedWinding(GetParam().Corners), GetParam().Expected);
}

// With y down, a clockwise corner gives a positive cross product of its two edges: Upright has
// (200, 0) x (0, 100) = 20000, Mirrored has -20000. Concave turns back at (180, 120), where (-120,
// 20) x (-80, 80) = -8000. Collinear has a zero turn at (200, 100), which is refused too.
INSTANTIATE_TEST_SUITE_P(Quads, Winding,
    testing::Values(WindingCase { "Upright", { { { 100, 100 }, { 300, 100 }, { 300, 200 }, { 100, 200 } } }, true },
        WindingCase { "Perspective", { { { 120, 90 }, { 310, 110 }, { 290, 220 }, { 100, 190 } } }, true },
        WindingCase { "Mirrored", { { { 300, 100 }, { 100, 100 }, { 100, 200 }, { 300, 200 } } }, false },
        WindingCase { "Concave", { { { 100, 100 }, { 300, 100 }, { 180, 120 }, { 100, 200 } } }, false },
        WindingCase { "SelfIntersecting", { { { 100, 100 }, { 300, 200 }, { 300, 100 }, { 100, 200 } } }, false },
        WindingCase { "Collinear", { { { 100, 100 }, { 200, 100 }, { 300, 100 }, { 100, 200 } } }, false },
        WindingCase { "NaN", { { { 100, 100 }, { 300, 100 }, { 300, std::numeric_limits<float>::quiet_NaN() }, { 100, 200 } } }, false }),
    [](const testing::TestParamInfo<WindingCase>& info) { return info.param.Name; });

struct InsideCase {
    Vec2 Corner;
    bool Expected;
};

class Inside : public testing::TestWithParam<InsideCase> { };

// The upper bounds are size - 1 - 4, so x may run from 4 to 635 and y from 4 to 475.
TEST_P(Inside, KeepsTheMarginWithBoundsIncluded)
{
    Quad q { { { 100, 100 }, { 300, 100 }, { 300, 200 }, { 100, 200 } } };
    // The other three corners stay well inside, so this one decides the answer. The quad may cross
    // itself, as with (4, 200), because IsInside looks at positions and not at winding.
    q[2] = GetParam().Corner;
    EXPECT_EQ(PlaqueProjection::IsInside(q, 640, 480, 4.0f), GetParam().Expected) << GetParam().Corner.ToString();
}

// "Corner3_9x200Outside": test names take letters, digits and '_' only.
std::string InsideName(const testing::TestParamInfo<InsideCase>& info)
{
    const auto number = [](float value) -> std::string {
        if (std::isnan(value)) {
            return "NaN";
        }
        char text[32] {};
        // to_chars writes the shortest text that reads back as the same float, so 3.9f becomes
        // "3.9" and then "3_9". It adds no terminator, which is why the string is built from the
        // pointer range.
        const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
        std::string name(text, end);
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    };
    const Vec2 corner = info.param.Corner;
    return "Corner" + number(corner.x) + "x" + number(corner.y) + (info.param.Expected ? "Inside" : "Outside");
}

INSTANTIATE_TEST_SUITE_P(Margins, Inside,
    testing::Values(InsideCase { { 4.0f, 200.0f }, true }, InsideCase { { 635.0f, 200.0f }, true }, InsideCase { { 3.9f, 200.0f }, false },
        InsideCase { { 635.1f, 200.0f }, false }, InsideCase { { 300.0f, 4.0f }, true }, InsideCase { { 300.0f, 475.0f }, true },
        InsideCase { { 300.0f, 475.1f }, false }, InsideCase { { 300.0f, 3.9f }, false },
        InsideCase { { std::numeric_limits<float>::quiet_NaN(), 200.0f }, false }),
    InsideName);

// A quad whose top edge is `top` px long and whose bottom edge is `bottom` px long.
Quad Trapezoid(float top, float bottom)
{
    return { { { 0.0f, 0.0f }, { top, 0.0f }, { bottom, 100.0f }, { 0.0f, 100.0f } } };
}

struct OutputCase {
    const char* Name;
    Quad Corners;
    float Aspect;
    int MinW;
    float Scale;
    int Width;
    int Height;
};

class OutputSize : public testing::TestWithParam<OutputCase> { };

// The cases fit this rule: the longer of the top and bottom edges, times the scale, is clamped and
// rounded to the width, and the height is that width over the aspect, rounded. Landscape gives 400
// x 1.25 = 500, then 500 / 1.5 = 333.3, so 333.
TEST_P(OutputSize, RoundsHalfToEvenAndKeepsTheLimits)
{
    const OutputCase c = GetParam();
    EXPECT_EQ(PlaqueProjection::ChooseOutputSize(c.Corners, c.Aspect, c.MinW, 1200, c.Scale, 1200), std::make_pair(c.Width, c.Height));
}

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
// AspectRaisedToFloor fits a floor of 0.05: 400 / 0.05 = 8000 is cut to 1200, so the width shrinks
// to 1200 x 400 / 8000 = 60. In the last row 3e38 times 1e10 exceeds the float range, so the clamp
// has to come before any conversion to int.
INSTANTIATE_TEST_SUITE_P(Sizes, OutputSize,
    testing::Values(OutputCase { "Landscape", Trapezoid(400, 380), 1.5f, 400, 1.25f, 500, 333 },
        // H = 1667 exceeds 1200: W = R(1200 x 500 / 1667) = 360, below minW and not raised again.
        OutputCase { "TallCappedAtMaxH", Trapezoid(400, 380), 0.3f, 400, 1.25f, 360, 1200 },
        OutputCase { "BottomEdgeLonger", Trapezoid(380, 400), 1.5f, 400, 1.25f, 500, 333 },
        // 322 x 1.25 = 402.5 gives 402, and 402 / 4 = 100.5 gives 100.
        OutputCase { "HalfToEvenDown", Trapezoid(322, 300), 4.0f, 400, 1.25f, 402, 100 },
        OutputCase { "HalfToEvenUp", Trapezoid(403.5f, 300), 4.0f, 400, 1.0f, 404, 101 },
        OutputCase { "WidthClampedToMax", Trapezoid(1500, 1500), 2.0f, 400, 1.0f, 1200, 600 },
        OutputCase { "AspectRaisedToFloor", Trapezoid(400, 400), 0.001f, 400, 1.0f, 60, 1200 },
        OutputCase { "TinyQuadAtLeast32", Trapezoid(5, 5), 2.0f, 1, 1.0f, 32, 32 },
        OutputCase { "NaNCornersFallToMinW", { { { NaN, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } } }, 2.0f, 400, 1.0f, 400, 200 },
        OutputCase { "HugeEdgeClampedToMax", Trapezoid(3e38f, 0), 2.0f, 400, 1e10f, 1200, 600 }),
    [](const testing::TestParamInfo<OutputCase>& info) { return info.param.Name; });

// The mean of 400 and 380 is 390, whereas the output size goes by the longer edge.
TEST(OutputSize, AverageWidthIsTheMeanOfTopAndBottom)
{
    EXPECT_FLOAT_EQ(PlaqueProjection::AverageWidthPx(Trapezoid(400, 380)), 390.0f);
}

} // namespace
