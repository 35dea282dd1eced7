// The camera path, the floor's ray casts and the touch script of the simulated device.
#include "Platform/Simulator/SimulatorScene.h"
#include "Platform/Simulator/SimulatedImageTracking.h"

#include "Platform/Services/Screen.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Platform::CameraPath;
using Platform::Pose;
using Platform::Quat;
using Platform::TouchFrame;
using Platform::TouchScript;
using Platform::Vec2;
using Platform::Vec3;

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(CameraPath, InterpolatesBetweenKeyframesAndHoldsBeforeAndAfter)
{
    const Pose a { { 0.0f, 1.0f, 0.0f }, Quat::Identity() };
    const Pose b { { 2.0f, 1.0f, 4.0f }, Quat::AngleAxis(90.0f, Vec3::Up()) };
    CameraPath path;
    // Added out of order; a second keyframe at 2 s replaces the first.
    path.Add(2.0, a).Add(0.0, a).Add(2.0, b);
    ASSERT_EQ(path.Keyframes().size(), 2u);
    EXPECT_EQ(path.Duration(), 2.0);
    EXPECT_EQ(path.Evaluate(-1.0), a);
    EXPECT_EQ(path.Evaluate(5.0), b);
    const Pose middle = path.Evaluate(1.0);
    ExpectNear(middle.Position, { 1.0f, 1.0f, 2.0f });
    ExpectNear(middle.Forward(), Quat::AngleAxis(45.0f, Vec3::Up()) * Vec3::Forward());
    EXPECT_EQ(CameraPath().Evaluate(1.0), Pose {});
}

TEST(CameraPath, LookAtPlacesTheCameraAtTheDistanceAndViewAngleFacingThePlaque)
{
    const Platform::SitePlaque plaque { "P", nullptr, { 0.6f, 0.4f }, Platform::SitePlaque::Facing({ 1.0f, 1.5f, 2.0f }, { -1.0f, 0.0f, -1.0f }), {} };
    struct Case {
        float Distance, Angle, Elevation;
    };
    for (const Case c : { Case { 1.0f, 0.0f, 0.0f }, Case { 2.0f, 50.0f, 0.0f }, Case { 0.7f, -30.0f, 20.0f } }) {
        SCOPED_TRACE(c.Angle);
        const Pose camera = CameraPath::LookAt(plaque, c.Distance, c.Angle, c.Elevation);
        EXPECT_NEAR(Vec3::Distance(camera.Position, plaque.Pose.Position), c.Distance, 1e-4f);
        ExpectNear(camera.Forward(), (plaque.Pose.Position - camera.Position).Normalized());
        const float combined = std::acos(std::cos(c.Angle * 0.017453292f) * std::cos(c.Elevation * 0.017453292f)) * 57.29578f;
        EXPECT_NEAR(Platform::SimulatedImageTracking::ViewAngle(plaque, camera), combined, 0.01f);
        // Upright with the plaque: the camera's right runs across it, square to its top.
        EXPECT_NEAR(Vec3::Dot(camera.Right(), plaque.Pose.Forward()), 0.0f, 1e-4f);
    }
    // A positive angle looks from the plaque's right.
    EXPECT_GT(Vec3::Dot(CameraPath::LookAt(plaque, 1.0f, 40.0f).Position - plaque.Pose.Position, plaque.Pose.Right()), 0.5f);
}

TEST(TouchScript, TapsDragsAndPinchesFrameByFrame)
{
    TouchScript script;
    script.Tap(0.5, { 540.0f, 700.0f }).Drag(1.0, 1.0, { 100.0f, 500.0f }, { 300.0f, 500.0f }).Pinch(3.0, 0.5, { 540.0f, 720.0f }, 200.0f, 300.0f);

    EXPECT_FALSE(script.Evaluate(0.4, 0.45).TapPerformed);
    const TouchFrame tap = script.Evaluate(0.45, 0.5);
    EXPECT_TRUE(tap.TapPerformed);
    EXPECT_EQ(tap.TapPosition, (Vec2 { 540.0f, 700.0f }));
    EXPECT_FALSE(tap.Touch0Held);
    EXPECT_FALSE(script.Evaluate(0.5, 0.55).TapPerformed) << "once";

    // The deltas of a drag's frames add up to its whole way.
    float moved = 0.0f;
    for (int i = 9; i < 22; ++i) {
        const double t = i / 10.0;
        const TouchFrame frame = script.Evaluate(t - 0.1, t);
        if (frame.Dragging) {
            EXPECT_EQ(frame.Touch0Held, t <= 2.0) << t;
            EXPECT_FALSE(frame.Touch1Held);
            moved += frame.DragDelta.x;
            EXPECT_EQ(frame.DragDelta.y, 0.0f);
        }
    }
    EXPECT_NEAR(moved, 200.0f, 1e-3f);
    EXPECT_EQ(script.Evaluate(1.4, 1.5).Touch0, (Vec2 { 200.0f, 500.0f }));

    const TouchFrame pinch = script.Evaluate(3.2, 3.25);
    EXPECT_TRUE(pinch.Touch0Held && pinch.Touch1Held);
    EXPECT_NEAR(Vec2::Distance(pinch.Touch0, pinch.Touch1), 250.0f, 1e-3f);
    EXPECT_EQ((pinch.Touch0 + pinch.Touch1) / 2.0f, (Vec2 { 540.0f, 720.0f }));
    const TouchFrame after = script.Evaluate(3.5, 3.6);
    EXPECT_FALSE(after.Touch0Held || after.Touch1Held || after.Dragging || after.TapPerformed);
}

class DeviceInput : public Testing::SimulatorScene { };

TEST_F(DeviceInput, TheFloorAnswersRayCastsThroughScreenPointsAndTheTouchesArriveEveryFrame)
{
    // 1.5 m above the floor, looking 45 degrees down along +Z.
    const Pose camera { { 0.0f, 1.5f, 0.0f }, Quat::AngleAxis(45.0f, Vec3::Right()) };
    auto device = MakeDevice(AuthoredSite(), CameraPath::Still(camera));
    device->Touches.Tap(0.05, { 540.0f, 720.0f });
    std::vector<TouchFrame> touches;
    device->OnTouches.Subscribe([&touches](const TouchFrame& frame) { touches.push_back(frame); });
    device->Start();
    Steps(3, 0.05);
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_TRUE(touches[1].TapPerformed) << "the frame at 0.05 s";
    EXPECT_FALSE(touches[0].TapPerformed || touches[2].TapPerformed);
    EXPECT_EQ(device->LatestTouches().TapPerformed, false);

    // The screen's centre looks along the view: the floor 1.5 m ahead.
    Vec3 hit;
    ASSERT_TRUE(device->RaycastFloor({ 540.0f, 720.0f }, hit));
    ExpectNear(hit, { 0.0f, 0.0f, 1.5f }, 1e-3f);
    // Lower on the screen is nearer; the screen's right is the world's +X.
    Vec3 nearer;
    ASSERT_TRUE(device->RaycastFloor({ 800.0f, 200.0f }, nearer));
    EXPECT_LT(nearer.z, 1.5f);
    EXPECT_GT(nearer.x, 0.0f);
    // The top of the screen looks above the horizon; beyond the floor's 6 x 6 m there is no plane.
    EXPECT_FALSE(device->RaycastFloor({ 540.0f, 1440.0f }, hit));
    device->World().Floor.Extent = { 2.0f, 2.0f };
    EXPECT_FALSE(device->RaycastFloor({ 540.0f, 720.0f }, hit));
}

TEST_F(DeviceInput, StartingSetsThePhonesScreenAndHoldsTheOcrToOneThreadUnlessTheEnvironmentChose)
{
    struct Case {
        const char* Before;
        const char* After;
    };
    const char* const previous = std::getenv("OMP_THREAD_LIMIT");
    const std::optional<std::string> kept = previous ? std::optional<std::string>(previous) : std::nullopt;
    for (const Case c : { Case { nullptr, "1" }, Case { "4", "4" } }) {
        SCOPED_TRACE(c.Before ? c.Before : "unset");
        c.Before ? ::setenv("OMP_THREAD_LIMIT", c.Before, 1) : ::unsetenv("OMP_THREAD_LIMIT");
        Platform::Screen::Set(100, 200, Platform::ScreenOrientation::Portrait);
        auto device = MakeDevice(AuthoredSite(), CameraPath::Still({}));
        device->Optics.ScreenWidth = 720;
        device->Optics.ScreenHeight = 1560;
        device->Optics.Orientation = Platform::ScreenOrientation::LandscapeLeft;
        device->Start();
        ASSERT_NE(std::getenv("OMP_THREAD_LIMIT"), nullptr);
        EXPECT_EQ(std::string(std::getenv("OMP_THREAD_LIMIT")), c.After);
        EXPECT_EQ(Platform::Screen::Width(), 720);
        EXPECT_EQ(Platform::Screen::Height(), 1560);
        EXPECT_EQ(Platform::Screen::Orientation(), Platform::ScreenOrientation::LandscapeLeft);
    }
    kept ? ::setenv("OMP_THREAD_LIMIT", kept->c_str(), 1) : ::unsetenv("OMP_THREAD_LIMIT");
    Platform::Screen::Set(1080, 1920, Platform::ScreenOrientation::Portrait);
}

// The OCR library's thread pool reads its limit from the environment the process started with, which
// libraries loaded before main bring it to read: the limit is there from the start.
TEST(OcrThreads, TheProcessStartsWithALimitInItsEnvironment)
{
    std::ifstream file("/proc/self/environ", std::ios::binary);
    ASSERT_TRUE(file);
    bool limited = false;
    for (std::string entry; std::getline(file, entry, '\0');) {
        limited = limited || entry.starts_with("OMP_THREAD_LIMIT=");
    }
    EXPECT_TRUE(limited);
}

} // namespace
