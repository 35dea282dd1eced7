/*
 * Checks raycasts from a screen point onto tracked planes. The fixture wires one camera, its
 * manager and a plane manager into a RaycastManager, and the tests add planes and compare the hits
 * with positions worked out by hand. The central ray drops one unit for each unit it moves
 * forwards, which makes those positions easy to follow. Screen and session state is static, so it
 * is set up and put back around the tests.
 */
#include "Platform/AR/ARCamera.h"
#include "Platform/AR/ARSession.h"
#include "Platform/AR/MemoryARCameraManager.h"
#include "Platform/AR/Plane.h"
#include "Platform/AR/PlaneManager.h"
#include "Platform/AR/RaycastManager.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Services/Screen.h"

#include <memory>
#include <vector>

namespace {

using Platform::Quat;
using Platform::RaycastHit;
using Platform::Vec2;
using Platform::Vec3;

// The poses come from float rotations, so positions are compared within a tolerance and not
// exactly.
void ExpectNear(Vec3 actual, Vec3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A camera 1.5 m above the origin, looking down 45 degrees towards +z, on a 1000 x 2000 screen
// with a 90 degree view: the screen's centre looks at the floor point (0, 0, 1.5).
class RaycastTest : public Testing::LoopFixture {
protected:
    // The projection's aspect of 0.5 matches the 1000 x 2000 screen; change one and the other has
    // to follow, or the expected points move.
    void SetUp() override
    {
        LoopFixture::SetUp();
        Platform::Screen::Set(1000, 2000, Platform::ScreenOrientation::Portrait);
        Camera->Pose = { { 0.0f, 1.5f, 0.0f }, Quat::AngleAxis(45.0f, Vec3::Right()) };
        Camera->ProjectionMatrix = Platform::Mat4::Perspective(90.0f, 0.5f, 0.1f, 100.0f);
        CameraManager->SetCamera(Camera);
    }
    // Restores the session and the screen size because both outlive the fixture; a test that ends
    // with the session off would otherwise affect the ones after it.
    void TearDown() override
    {
        Platform::ARSession::SetEnabled(true);
        Platform::Screen::Set(1080, 1920, Platform::ScreenOrientation::Portrait);
        LoopFixture::TearDown();
    }

    static constexpr Vec2 Centre { 500.0f, 1000.0f };

    std::shared_ptr<Platform::ARCamera> Camera { std::make_shared<Platform::ARCamera>() };
    std::shared_ptr<Platform::MemoryARCameraManager> CameraManager { std::make_shared<Platform::MemoryARCameraManager>() };
    std::shared_ptr<Platform::PlaneManager> Planes { std::make_shared<Platform::PlaneManager>() };
    // Built from Planes and CameraManager, so it has to be declared after them: members are
    // initialised in the order of declaration.
    Platform::RaycastManager Raycasts { Planes, CameraManager };
    // Reused from one raycast to the next; a call replaces the earlier hits and leaves the list
    // empty when it finds none.
    std::vector<RaycastHit> Hits;
};

TEST_F(RaycastTest, TheRayThroughAScreenPointMeetsTheFloorWhereTheCameraLooks)
{
    // A turn about the vertical axis leaves the floor level, so the hit point stays the same while
    // its rotation shows the turn.
    const Quat turned = Quat::AngleAxis(20.0f, Vec3::Up());
    const auto floor = Planes->AddPlane({ {}, turned }, { 10.0f, 10.0f });
    ASSERT_TRUE(Raycasts.Raycast(Centre, Hits));
    ASSERT_EQ(Hits.size(), 1U);
    ExpectNear(Hits[0].Pose.Position, { 0.0f, 0.0f, 1.5f });
    EXPECT_EQ(Hits[0].Pose.Rotation, turned) << "the hit is turned as its plane is";
    // The ray goes 1.5 down and 1.5 forwards, so its length is 1.5 * sqrt(2), about 2.121.
    EXPECT_NEAR(Hits[0].Distance, 1.5f * 1.41421356f, 1e-4f);
    EXPECT_EQ(Hits[0].Plane, floor);

    // The bottom edge of the screen looks straight down.
    ASSERT_TRUE(Raycasts.Raycast({ 500.0f, 0.0f }, Hits));
    // Screen y = 0 is the bottom edge, half the 90 degree view below the centre: 45 + 45 = 90
    // degrees down, straight under the camera.
    ExpectNear(Hits[0].Pose.Position, { 0.0f, 0.0f, 0.0f });
}

TEST_F(RaycastTest, HitsComeNearestFirstAndOnlyWithinAPlanesPolygon)
{
    const auto floor = Planes->AddPlane({}, { 10.0f, 10.0f });
    // The ray is at height 0.5 when z is 1, the middle of the table, about 1.414 away against
    // 2.121 for the floor. The table is added second, so coming first proves an order by distance
    // and not by insertion.
    const auto table = Planes->AddPlane({ { 0.0f, 0.5f, 1.0f }, {} }, { 1.0f, 1.0f });
    ASSERT_TRUE(Raycasts.Raycast(Centre, Hits));
    ASSERT_EQ(Hits.size(), 2U);
    EXPECT_EQ(Hits[0].Plane, table);
    ExpectNear(Hits[0].Pose.Position, { 0.0f, 0.5f, 1.0f });
    EXPECT_EQ(Hits[1].Plane, floor);

    // The table's top is a triangle that leaves out where the ray meets it: within its bounding
    // rectangle and its infinite extension, but not within its polygon.
    table->Boundary = { { -0.5f, -0.5f }, { 0.5f, -0.5f }, { -0.5f, -0.1f } };
    // The ray meets the table at its local origin. At x = 0 the triangle's slanted edge is at
    // -0.3, so the origin lies outside it.
    ASSERT_TRUE(Raycasts.Raycast(Centre, Hits));
    ASSERT_EQ(Hits.size(), 1U);
    EXPECT_EQ(Hits[0].Plane, floor);
}

TEST_F(RaycastTest, PlanesBehindOrAlongTheRayAndMissingCamerasGiveNoHit)
{
    // Above the camera, which looks down; and a wall that the ray runs along.
    Planes->AddPlane({ { 0.0f, 3.0f, 0.0f }, {} }, { 10.0f, 10.0f });
    // Turned 90 degrees about the forward axis, the plane stands upright at x = 5. The ray does
    // not move in x, so it never gets nearer.
    Planes->AddPlane({ { 5.0f, 0.0f, 0.0f }, Quat::AngleAxis(90.0f, Vec3::Forward()) }, { 10.0f, 10.0f });
    EXPECT_FALSE(Raycasts.Raycast(Centre, Hits));

    // A floor that is hit shows that the setup works, so the next miss can be put down to the
    // missing camera.
    Planes->AddPlane({}, { 10.0f, 10.0f });
    EXPECT_TRUE(Raycasts.Raycast(Centre, Hits));
    CameraManager->SetCamera(nullptr);
    EXPECT_FALSE(Raycasts.Raycast(Centre, Hits));
    EXPECT_TRUE(Hits.empty());
}

TEST_F(RaycastTest, NothingIsHitWhileTheSessionOrTheCameraIsOff)
{
    struct Case {
        bool SessionOn;
        bool CameraOn;
        bool Hit;
    };
    Planes->AddPlane({}, { 10.0f, 10.0f });
    // A hit needs both switches on; the floor stays in place through all four cases.
    for (const Case c : { Case { true, true, true }, Case { false, true, false }, Case { true, false, false }, Case { false, false, false } }) {
        SCOPED_TRACE(testing::Message() << "session on " << c.SessionOn << ", camera on " << c.CameraOn);
        Platform::ARSession::SetEnabled(c.SessionOn);
        CameraManager->SetEnabled(c.CameraOn);
        EXPECT_EQ(Raycasts.Raycast(Centre, Hits), c.Hit);
        EXPECT_EQ(Hits.size(), c.Hit ? 1U : 0U);
    }
}

} // namespace
