/*
 * Checks the in-memory camera manager, the handles to the CPU images it lends out, and the
 * projection of an ARCamera. The image tests set a two-plane buffer as the latest image, acquire
 * handles to it and follow two counters on the manager: images open now and images acquired so
 * far. Acquisition also depends on the session switch, which is static and therefore shared
 * between tests, so the test that turns it off turns it on again.
 */
#include "Platform/AR/ARCamera.h"
#include "Platform/AR/ARSession.h"
#include "Platform/AR/CpuImage.h"
#include "Platform/AR/MemoryARCameraManager.h"
#include "Platform/Core/Mat4.h"
#include "Platform/Core/Quat.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace {

using Platform::CameraConfiguration;
using Platform::CpuImage;
using Platform::MemoryARCameraManager;
using Platform::Vec3;

// Each entry is bytes, row stride, pixel stride. The first plane is 4 x 2 packed bytes of level
// 10; the second has a pixel stride of 2, so its row of 4 bytes holds two samples.
std::shared_ptr<Platform::CameraImageBuffer> TwoPlanes()
{
    auto buffer = std::make_shared<Platform::CameraImageBuffer>();
    buffer->Width = 4;
    buffer->Height = 2;
    buffer->Planes.push_back({ std::vector<std::uint8_t>(8, 10), 4, 1 });
    buffer->Planes.push_back({ std::vector<std::uint8_t>(4, 20), 4, 2 });
    return buffer;
}

TEST(CpuImage, IsReleasedOnceWhateverHappensToTheHandle)
{
    MemoryARCameraManager manager;
    CpuImage image;
    // Without a latest image the call fails and the handle stays invalid; this attempt does not
    // count as an acquisition.
    EXPECT_FALSE(manager.TryAcquireLatestCpuImage(image));
    EXPECT_FALSE(image.IsValid());

    manager.SetLatestImage(TwoPlanes());
    {
        CpuImage scoped;
        ASSERT_TRUE(manager.TryAcquireLatestCpuImage(scoped));
        EXPECT_EQ(scoped.PlaneCount(), 2);
        EXPECT_EQ(scoped.Width(), 4);
        EXPECT_EQ(scoped.Plane(1).PixelStride, 2);
        EXPECT_THROW(scoped.Plane(2), std::out_of_range);
        EXPECT_EQ(manager.OpenImageCount(), 1);
    }
    // Leaving the scope released the image although Dispose was not called.
    EXPECT_EQ(manager.OpenImageCount(), 0);

    ASSERT_TRUE(manager.TryAcquireLatestCpuImage(image));
    // Moving hands over the one open image, so the count stays at 1 and the source handle becomes
    // invalid.
    CpuImage moved(std::move(image));
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(manager.OpenImageCount(), 1);
    // Acquiring into a handle that holds an image releases that one first.
    ASSERT_TRUE(manager.TryAcquireLatestCpuImage(moved));
    EXPECT_EQ(manager.OpenImageCount(), 1);
    CpuImage other;
    ASSERT_TRUE(manager.TryAcquireLatestCpuImage(other));
    // Two images are open before this line. Move assignment has to release the one the target
    // held, or the count would stay at 2.
    moved = std::move(other);
    EXPECT_EQ(manager.OpenImageCount(), 1);
    moved.Dispose();
    // A second Dispose must change nothing; the count would otherwise be lowered twice for one
    // image.
    moved.Dispose();
    EXPECT_EQ(manager.OpenImageCount(), 0);
    EXPECT_THROW(moved.PlaneCount(), std::logic_error);
    // The four are scoped, image, moved and other; moves do not add to the total.
    EXPECT_EQ(manager.AcquiredImageCount(), 4);
}

TEST(MemoryARCameraManager, ChangesOnlyToAListedConfigurationAndWhenNotRefused)
{
    MemoryARCameraManager manager;
    std::string error;
    // The list of configurations is still empty, so any request is turned down with a message
    // naming it.
    EXPECT_FALSE(manager.TrySetCurrentConfiguration({ 640, 480 }, error));
    EXPECT_EQ(error, "The camera does not offer the configuration 640x480.");

    manager.SetConfigurations(std::vector<CameraConfiguration> { { 640, 480 }, { 1920, 1080 } });
    EXPECT_TRUE(manager.TrySetCurrentConfiguration({ 1920, 1080 }, error));
    EXPECT_EQ(manager.CurrentConfiguration(), (CameraConfiguration { 1920, 1080 }));

    manager.SetRefusal("camera busy");
    // 640x480 is listed, yet the refusal wins, its text becomes the error and the previous
    // configuration stays in force.
    EXPECT_FALSE(manager.TrySetCurrentConfiguration({ 640, 480 }, error));
    EXPECT_EQ(error, "camera busy");
    EXPECT_EQ(manager.CurrentConfiguration(), (CameraConfiguration { 1920, 1080 }));

    // A subsystem that does not exist does not run either.
    manager.SetSubsystem(false, true);
    EXPECT_FALSE(manager.IsSubsystemRunning());
}

TEST(MemoryARCameraManager, GivesCpuImagesOnlyWhileTheCameraAndTheSessionAreOn)
{
    struct Case {
        bool SessionOn;
        bool CameraOn;
        bool Given;
    };
    MemoryARCameraManager manager;
    manager.SetLatestImage(TwoPlanes());
    for (const Case c : { Case { true, true, true }, Case { false, true, false }, Case { true, false, false }, Case { false, false, false } }) {
        SCOPED_TRACE(testing::Message() << "session on " << c.SessionOn << ", camera on " << c.CameraOn);
        Platform::ARSession::SetEnabled(c.SessionOn);
        manager.SetEnabled(c.CameraOn);
        // Declared inside the loop so that an acquired image is released before the next case,
        // which leaves no image open at the end.
        CpuImage image;
        EXPECT_EQ(manager.TryAcquireLatestCpuImage(image), c.Given);
        EXPECT_EQ(image.IsValid(), c.Given);
    }
    // The session switch outlives this test, and the last case left it off.
    Platform::ARSession::SetEnabled(true);
    EXPECT_EQ(manager.OpenImageCount(), 0);
    EXPECT_EQ(manager.AcquiredImageCount(), 1);
}

TEST(ARCamera, ProjectsWorldPointsToTheViewportWithTheirDepth)
{
    Platform::ARCamera camera;
    camera.ProjectionMatrix = Platform::Mat4::Perspective(90.0f, 2.0f, 0.1f, 100.0f);
    camera.Pose.Position = { 1.0f, 0.0f, 0.0f };
    // Turned to look along +X.
    camera.Pose.Rotation = Platform::Quat::AngleAxis(90.0f, Vec3::Up());

    const auto expectNear = [](Vec3 actual, Vec3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-5f);
        EXPECT_NEAR(actual.y, expected.y, 1e-5f);
        EXPECT_NEAR(actual.z, expected.z, 1e-5f);
    };
    // Camera space has +z forwards: the point is 3 - 1 = 2 ahead of the camera along +X.
    expectNear(camera.WorldToCamera().MultiplyPoint3x4({ 3.0f, 0.0f, 0.0f }), { 0.0f, 0.0f, 2.0f });
    // The z of a viewport point is the distance along the view in world units, not a normalised
    // depth.
    expectNear(camera.WorldToViewportPoint({ 3.0f, 0.0f, 0.0f }), { 0.5f, 0.5f, 2.0f });
    // The top edge of a 90 degree view, and the right edge of a view twice as wide as high.
    expectNear(camera.WorldToViewportPoint({ 3.0f, 2.0f, 0.0f }), { 0.5f, 1.0f, 2.0f });
    // At depth 2 half the view is 2 * tan(45) = 2 high and 2 * 2 = 4 wide. Looking along +X, the
    // camera has -Z on its right, so z = -4 lies on the right edge.
    expectNear(camera.WorldToViewportPoint({ 3.0f, 0.0f, -4.0f }), { 1.0f, 0.5f, 2.0f });
    // Behind the camera the depth is negative.
    EXPECT_LT(camera.WorldToViewportPoint({ -1.0f, 0.0f, 0.0f }).z, 0.0f);
}

} // namespace
