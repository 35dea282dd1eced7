/*
 * Fixes the conventions of the vector, quaternion, matrix and pose types: left-handed axes, column
 * vectors, products applied right to left, and depth from -1 to 1. Rotations are checked as
 * quaternions and as matrices, so the two forms cannot drift apart unnoticed. Computed results
 * mostly go through the ExpectNear helpers, which allow for float rounding. Degenerate input such
 * as zero vectors, parallel directions and singular matrices has its own expectations.
 */
#include "Platform/Core/Mat4.h"
#include "Platform/Core/Pose.h"
#include "Platform/Core/Quat.h"
#include "Platform/Core/Vec2.h"
#include "Platform/Core/Vec3.h"

#include <cmath>
#include <optional>

#include <gtest/gtest.h>

namespace {

using Platform::Mat4;
using Platform::Pose;
using Platform::Quat;
using Platform::Vec2;
using Platform::Vec3;
using Platform::Vec4;

// Absolute, not relative: it suits the values of small magnitude used here and would be too strict
// for large coordinates.
constexpr float Tolerance = 1e-5f;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = Tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Adds the cell to a failure message, so "m03" means row 0, column 3.
void ExpectNear(const Mat4& actual, const Mat4& expected, float tolerance = Tolerance)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(actual.Get(r, c), expected.Get(r, c), tolerance) << "m" << r << c;
        }
    }
}

// Name becomes part of the test name, so it must be unique within the table and use only letters,
// digits and underscores.
struct RotationCase {
    const char* Name;
    Vec3 Axis;
    float Degrees;
    Vec3 Input;
    Vec3 Expected;
};

class LeftHandedRotation : public testing::TestWithParam<RotationCase> { };

// Positive angles turn clockwise when looking along the axis: y up, z forward, x right.
TEST_P(LeftHandedRotation, TurnsAsTheEngineDoes)
{
    const RotationCase c = GetParam();
    const Quat q = Quat::AngleAxis(c.Degrees, c.Axis);
    ExpectNear(q * c.Input, c.Expected);
    // The matrix made from the quaternion has to turn the vector the same way, and the inverse has
    // to bring the expected result back to the input.
    ExpectNear(Mat4::Rotate(q).MultiplyVector(c.Input), c.Expected);
    ExpectNear(q.Inverse() * c.Expected, c.Input);
}

// The last case passes an axis of length 5, so AngleAxis has to normalise it. A half turn about y
// then negates x and z and keeps y: (1, 2, 3) becomes (-1, 2, -3).
INSTANTIATE_TEST_SUITE_P(Axes, LeftHandedRotation,
    testing::Values(RotationCase { "YawForwardToRight", Vec3::Up(), 90.0f, Vec3::Forward(), Vec3::Right() },
        RotationCase { "YawRightToBack", Vec3::Up(), 90.0f, Vec3::Right(), -Vec3::Forward() },
        RotationCase { "NegativeYawForwardToLeft", Vec3::Up(), -90.0f, Vec3::Forward(), -Vec3::Right() },
        RotationCase { "PitchForwardToDown", Vec3::Right(), 90.0f, Vec3::Forward(), -Vec3::Up() },
        RotationCase { "PitchUpToForward", Vec3::Right(), 90.0f, Vec3::Up(), Vec3::Forward() },
        RotationCase { "RollRightToUp", Vec3::Forward(), 90.0f, Vec3::Right(), Vec3::Up() },
        RotationCase { "HalfTurnAboutUnnormalisedAxis", Vec3 { 0.0f, 5.0f, 0.0f }, 180.0f, Vec3 { 1.0f, 2.0f, 3.0f }, Vec3 { -1.0f, 2.0f, -3.0f } }),
    [](const testing::TestParamInfo<RotationCase>& info) { return info.param.Name; });

TEST(Vectors, CrossFollowsTheLeftHandedAxes)
{
    EXPECT_EQ(Vec3::Cross(Vec3::Right(), Vec3::Up()), Vec3::Forward());
    EXPECT_EQ(Vec3::Cross(Vec3::Up(), Vec3::Forward()), Vec3::Right());
    EXPECT_EQ(Vec3::Cross(Vec3::Forward(), Vec3::Right()), Vec3::Up());
    EXPECT_NEAR(Vec3::Angle(Vec3::Up(), Vec3 { 1.0f, 1.0f, 0.0f }), 45.0f, 1e-4f);
    // A zero vector has no direction. The angle is defined as 0 and the normalised vector stays
    // zero, where a plain division by the length would give NaN.
    EXPECT_EQ(Vec3::Angle(Vec3::Zero(), Vec3::Up()), 0.0f);
    EXPECT_EQ(Vec3::Zero().Normalized(), Vec3::Zero());
    // -0.125 is exact in binary and so a true tie; it rounds away from zero to -0.13.
    EXPECT_EQ(Vec2(0.3f, -0.125f).ToString(), "(0.30, -0.13)");
}

TEST(Quaternions, ComposeRightToLeft)
{
    const Quat yaw = Quat::AngleAxis(90.0f, Vec3::Up());
    const Quat pitch = Quat::AngleAxis(90.0f, Vec3::Right());
    // Pitch first takes Forward down; the yaw leaves down alone.
    ExpectNear((yaw * pitch) * Vec3::Forward(), -Vec3::Up());
    // Yaw first takes Forward to Right; the pitch leaves Right alone.
    ExpectNear((pitch * yaw) * Vec3::Forward(), Vec3::Right());
    // Quaternion and matrix products must compose in the same order, or converting before or after
    // multiplying would give different rotations.
    ExpectNear(Mat4::Rotate(yaw * pitch).MultiplyVector(Vec3::Up()), (Mat4::Rotate(yaw) * Mat4::Rotate(pitch)).MultiplyVector(Vec3::Up()));
    ExpectNear((yaw * yaw.Inverse()) * Vec3 { 1.0f, 2.0f, 3.0f }, Vec3 { 1.0f, 2.0f, 3.0f });
}

// Forward may have any nonzero length, and Up need not be perpendicular to it; it only picks the
// roll about the forward direction.
struct LookCase {
    const char* Name;
    Vec3 Forward;
    Vec3 Up;
};

class LookRotation : public testing::TestWithParam<LookCase> { };

// Checks the whole frame, not just the direction: the quaternion has unit length, the rotated up
// is perpendicular to forward, and the rotated right completes the axes without mirroring them.
TEST_P(LookRotation, PointsForwardAndKeepsUpInPlane)
{
    const LookCase c = GetParam();
    const Quat q = Quat::LookRotation(c.Forward, c.Up);
    const Vec3 forward = c.Forward.Normalized();
    ExpectNear(q * Vec3::Forward(), forward);
    EXPECT_NEAR(std::sqrt(Quat::Dot(q, q)), 1.0f, Tolerance);
    const Vec3 up = q * Vec3::Up();
    EXPECT_NEAR(Vec3::Dot(up, forward), 0.0f, Tolerance);
    // The rotated Up leans towards the requested one, and Right = Up x Forward.
    EXPECT_GT(Vec3::Dot(up, c.Up), 0.0f);
    ExpectNear(q * Vec3::Right(), Vec3::Cross(up, forward));
}

// Looking straight down uses Forward as the up hint, since the usual Up would be parallel to the
// view direction and leave the roll open.
INSTANTIATE_TEST_SUITE_P(Directions, LookRotation,
    testing::Values(LookCase { "Ahead", Vec3::Forward(), Vec3::Up() }, LookCase { "Right", Vec3::Right(), Vec3::Up() },
        LookCase { "Back", -Vec3::Forward(), Vec3::Up() }, LookCase { "Oblique", Vec3 { 1.0f, -2.0f, 0.5f }, Vec3::Up() },
        LookCase { "TiltedUp", Vec3 { 0.0f, 0.0f, 3.0f }, Vec3 { 1.0f, 1.0f, 0.0f } },
        LookCase { "DownWithForwardUp", -Vec3::Up(), Vec3::Forward() }),
    [](const testing::TestParamInfo<LookCase>& info) { return info.param.Name; });

TEST(Quaternions, LookRotationMatchesAngleAxisAndCopesWithDegenerateInput)
{
    const Quat look = Quat::LookRotation(Vec3::Right());
    const Quat yaw = Quat::AngleAxis(90.0f, Vec3::Up());
    // q and -q are the same rotation, so only the absolute value of the dot product is compared
    // with 1.
    EXPECT_NEAR(std::fabs(Quat::Dot(look, yaw)), 1.0f, Tolerance);

    // Without a direction to look in, the result is the identity.
    EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
    // Up parallel to forward: forward is still honoured.
    ExpectNear(Quat::LookRotation(Vec3::Up(), Vec3::Up()) * Vec3::Forward(), Vec3::Up());
    // An up vector pointing exactly opposite to forward is as degenerate as a parallel one.
    ExpectNear(Quat::LookRotation(-Vec3::Forward(), Vec3::Forward()) * Vec3::Forward(), -Vec3::Forward());
}

TEST(Matrices, ColumnVectorsWithTranslationInTheLastColumn)
{
    const Quat r = Quat::AngleAxis(90.0f, Vec3::Up());
    // For Forward (0, 0, 1) the scale gives (0, 0, 2), the yaw (2, 0, 0) and the translation (3,
    // 2, 3). MultiplyVector leaves the translation out and stops at (2, 0, 0).
    const Mat4 m = Mat4::TRS({ 1.0f, 2.0f, 3.0f }, r, { 2.0f, 2.0f, 2.0f });
    EXPECT_EQ(m.m03, 1.0f);
    EXPECT_EQ(m.m13, 2.0f);
    EXPECT_EQ(m.m23, 3.0f);
    EXPECT_EQ(m.Column(3), (Vec4 { 1.0f, 2.0f, 3.0f, 1.0f }));
    // Scale, then rotate, then translate.
    ExpectNear(m.MultiplyPoint3x4(Vec3::Forward()), Vec3 { 3.0f, 2.0f, 3.0f });
    ExpectNear(m.MultiplyVector(Vec3::Forward()), Vec3 { 2.0f, 0.0f, 0.0f });
    ExpectNear(m, Mat4::Translate({ 1.0f, 2.0f, 3.0f }) * Mat4::Rotate(r) * Mat4::Scale({ 2.0f, 2.0f, 2.0f }));

    const Mat4 rows = Mat4::FromRows({ 1, 2, 3, 4 }, { 5, 6, 7, 8 }, { 9, 10, 11, 12 }, { 13, 14, 15, 16 });
    // Field names give the row first, then the column, both from 0: m12 is the third number of the
    // second row.
    EXPECT_EQ(rows.m12, 7.0f);
    EXPECT_EQ(rows.Get(3, 0), 13.0f);
    EXPECT_EQ(rows.Row(1), (Vec4 { 5, 6, 7, 8 }));
    // Multiplying by the first unit vector picks out the first column, which confirms that vectors
    // stand on the right.
    EXPECT_EQ(rows * Vec4(1, 0, 0, 0), rows.Column(0));
    EXPECT_THROW((void)rows.Get(4, 0), std::out_of_range);
}

TEST(Matrices, InverseUndoesAndSingularHasNone)
{
    const Mat4 m = Mat4::TRS({ -4.0f, 0.5f, 7.0f }, Quat::LookRotation({ 1.0f, 2.0f, -3.0f }), { 1.0f, 3.0f, 0.5f });
    const std::optional<Mat4> inverse = m.Inverse();
    ASSERT_TRUE(inverse.has_value());
    ExpectNear(*inverse * m, Mat4::Identity(), 1e-5f);
    ExpectNear(inverse->MultiplyPoint3x4(m.MultiplyPoint3x4({ 0.25f, -1.0f, 2.0f })), Vec3 { 0.25f, -1.0f, 2.0f }, 1e-5f);

    const Mat4 projection = Mat4::Perspective(60.0f, 1.5f, 0.1f, 100.0f);
    ASSERT_TRUE(projection.Inverse().has_value());
    ExpectNear(*projection.Inverse() * projection, Mat4::Identity(), 1e-4f);

    // A zero scale flattens one axis. The lost coordinate cannot be recovered, so there is no
    // inverse.
    EXPECT_FALSE(Mat4::Scale({ 1.0f, 0.0f, 1.0f }).Inverse().has_value());
    Mat4 broken;
    // NaN compares unequal to zero, so a bare test for a zero determinant would let this matrix
    // through; it must be refused as well.
    broken.m00 = std::nanf("");
    EXPECT_FALSE(broken.Inverse().has_value());
}

TEST(Matrices, PerspectiveLooksAlongZWithYUp)
{
    const Mat4 p = Mat4::Perspective(90.0f, 2.0f, 0.5f, 50.0f);
    // Taken from the result instead of being predicted, so the comparisons at z = 10 check x and
    // y, and that depth does not change across the view.
    const float depth = p.MultiplyPoint({ 0.0f, 0.0f, 10.0f }).z;
    ExpectNear(p.MultiplyPoint({ 0.0f, 0.0f, 10.0f }), Vec3 { 0.0f, 0.0f, depth });
    // Half the vertical field of view is 45 degrees: y = z reaches the top edge; x reaches it at 2z.
    ExpectNear(p.MultiplyPoint({ 20.0f, 10.0f, 10.0f }), Vec3 { 1.0f, 1.0f, depth });
    ExpectNear(p.MultiplyPoint({ -20.0f, -10.0f, 10.0f }), Vec3 { -1.0f, -1.0f, depth });
    // After the division by w, the near plane lies at depth -1 and the far plane at +1.
    EXPECT_NEAR(p.MultiplyPoint({ 0.0f, 0.0f, 0.5f }).z, -1.0f, Tolerance);
    EXPECT_NEAR(p.MultiplyPoint({ 0.0f, 0.0f, 50.0f }).z, 1.0f, Tolerance);
    // w carries the distance along z; MultiplyPoint divides by it, which makes distant points draw
    // together.
    EXPECT_EQ((p * Vec4 { 0.0f, 0.0f, 7.0f, 1.0f }).w, 7.0f);
}

TEST(Poses, LocalToWorldAndBack)
{
    const Pose pose { { 1.0f, 2.0f, 3.0f }, Quat::AngleAxis(90.0f, Vec3::Up()) };
    ExpectNear(pose.Forward(), Vec3::Right());
    ExpectNear(pose.Right(), -Vec3::Forward());
    ExpectNear(pose.Up(), Vec3::Up());
    // Forward turns to (1, 0, 0), and adding the position (1, 2, 3) gives (2, 2, 3).
    ExpectNear(pose.LocalToWorld().MultiplyPoint3x4(Vec3::Forward()), Vec3 { 2.0f, 2.0f, 3.0f });
    ExpectNear(pose.WorldToLocal().MultiplyPoint3x4({ 2.0f, 2.0f, 3.0f }), Vec3::Forward());
    ExpectNear(pose.WorldToLocal() * pose.LocalToWorld(), Mat4::Identity());
    // WorldToLocal has to agree with the general matrix inverse, which exists because a rotation
    // with a translation is never singular.
    ExpectNear(pose.WorldToLocal(), *pose.LocalToWorld().Inverse());
}

} // namespace
