// The phone in the hand of a person walking the site by the keys.
#include "Platform/Window/PhoneMotion.h"

#include "Platform/Core/Quat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Platform::MotionIntent;
using Platform::PhoneMotion;
using Platform::Vec3;

// The start is off the origin in y and z, so the position cases show that movement adds to it. The
// identity rotation looks along +z, as StandingStill expects.
const Platform::Pose Start { { 0.0f, 1.5f, -1.0f }, Platform::Quat::Identity() };

void ExpectNear(Vec3 actual, Vec3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// Held for a second, in frames of a thirtieth.
PhoneMotion HeldFor(const MotionIntent& intent, float seconds = 1.0f)
{
    PhoneMotion motion(Start);
    // Rounded, not cut off: a product landing a hair under a whole number would otherwise lose a
    // frame, and the expected distances would be short by a thirtieth of a second.
    const int frames = static_cast<int>(std::lround(seconds * 30.0f));
    for (int i = 0; i < frames; ++i) {
        motion.Update(intent, 1.0f / 30.0f);
    }
    return motion;
}

struct WalkCase {
    std::string Name;
    MotionIntent Intent;
    Vec3 Position;
    Vec3 Forward;
};

class PhoneMotionWalk : public testing::TestWithParam<WalkCase> { };

TEST_P(PhoneMotionWalk, AfterASecond)
{
    const Platform::Pose pose = HeldFor(GetParam().Intent).Current();
    ExpectNear(pose.Position, GetParam().Position);
    ExpectNear(pose.Forward(), GetParam().Forward);
}

constexpr float Walk = PhoneMotion::WalkSpeed;
// Forward and right held together make a direction of length √2, so each axis gets the speed
// divided by √2 and the path covered in a second is still WalkSpeed.
const float Diagonal = PhoneMotion::WalkSpeed / std::sqrt(2.0f);
// The sine of sixty degrees, about 0.866. The cosine, 0.5, stands as a literal in the cases that
// turn or tilt.
const float Sixty = std::sqrt(3.0f) / 2.0f;

// Each position is Start plus one second of movement, each Forward the view after one second of
// turning. In ForwardLookingDown the view ends sixty degrees below level, yet z gains the full
// Walk and y stays at 1.5, so the walk follows the heading and not the tilt.
INSTANTIATE_TEST_SUITE_P(Cases, PhoneMotionWalk,
    testing::Values(WalkCase { "StandingStill", {}, Start.Position, { 0.0f, 0.0f, 1.0f } },
        WalkCase { "Forward", { .Forward = 1.0f }, { 0.0f, 1.5f, -1.0f + Walk }, { 0.0f, 0.0f, 1.0f } },
        WalkCase { "Back", { .Forward = -1.0f }, { 0.0f, 1.5f, -1.0f - Walk }, { 0.0f, 0.0f, 1.0f } },
        WalkCase { "Aside", { .Right = -1.0f }, { -Walk, 1.5f, -1.0f }, { 0.0f, 0.0f, 1.0f } },
        // Diagonally no faster than straight on.
        WalkCase { "ForwardAndRight", { .Forward = 1.0f, .Right = 1.0f }, { Diagonal, 1.5f, -1.0f + Diagonal }, { 0.0f, 0.0f, 1.0f } },
        WalkCase { "Rising", { .Up = 1.0f }, { 0.0f, 1.5f + PhoneMotion::ClimbSpeed, -1.0f }, { 0.0f, 0.0f, 1.0f } },
        // Sixty degrees a second, to the right seen from above.
        WalkCase { "TurningRight", { .Yaw = 1.0f }, Start.Position, { Sixty, 0.0f, 0.5f } },
        WalkCase { "TiltingUp", { .Pitch = 1.0f }, Start.Position, { 0.0f, Sixty, 0.5f } },
        // Looking down does not walk into the floor.
        WalkCase { "ForwardLookingDown", { .Forward = 1.0f, .Pitch = -1.0f }, { 0.0f, 1.5f, -1.0f + Walk }, { 0.0f, -Sixty, 0.5f } }),
    [](const testing::TestParamInfo<WalkCase>& info) { return info.param.Name; });

TEST(PhoneMotion, TheMouseLooksByPixelsAndTheTiltStopsShortOfStraightUp)
{
    PhoneMotion motion(Start);
    // 450 pixels right are 90 degrees.
    motion.Update({ .Look = { 450.0f, 0.0f } }, 0.0f);
    // Both updates here pass zero seconds, so the mouse turns the view by its pixels alone,
    // whatever the frame time. 450 pixels for 90 degrees is five pixels to the degree.
    ExpectNear(motion.Current().Forward(), { 1.0f, 0.0f, 0.0f });
    // Far up the mouse: the tilt holds at its limit.
    motion.Update({ .Look = { 0.0f, -5000.0f } }, 0.0f);
    const float limit = PhoneMotion::PitchLimit * 3.14159265f / 180.0f;
    // The heading from the first update is kept: the view still has no z part, and the tilt only
    // trades x for y.
    ExpectNear(motion.Current().Forward(), { std::cos(limit), std::sin(limit), 0.0f });
    EXPECT_NEAR(motion.Current().Up().y, std::cos(limit), 1e-3f) << "the phone stays upright, not rolled";
}

TEST(PhoneMotion, ResetReturnsToTheStartPose)
{
    // All five movements run first, so a part that Reset left alone would show in the comparisons
    // below.
    PhoneMotion motion = HeldFor({ .Forward = 1.0f, .Right = 1.0f, .Up = 1.0f, .Yaw = 1.0f, .Pitch = 1.0f });
    motion.Update({ .Reset = true }, 0.0f);
    ExpectNear(motion.Current().Position, Start.Position);
    ExpectNear(motion.Current().Forward(), Start.Forward());
    // Up is compared as well because a roll about the view direction would leave Forward
    // unchanged.
    ExpectNear(motion.Current().Up(), Start.Up());
}

} // namespace
