/*
 * Checks which local points belong to a detected plane and how the plane manager tracks the planes
 * it hands out. A plane is tested as a rectangle from its size until a boundary polygon is set.
 * Tracking follows both the manager's own removal and the destruction of the object that holds a
 * plane.
 */
#include "Platform/AR/Plane.h"
#include "Platform/AR/PlaneManager.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/LoopFixture.h"

#include <vector>

namespace {

using Platform::Pose;
using Platform::Vec2;
using Platform::Vec3;

class PlaneTest : public Testing::LoopFixture {
protected:
    Platform::PlaneManager Planes;
};

TEST_F(PlaneTest, APointIsWithinTheRectangleOrThePolygonOfThePlane)
{
    const auto plane = Planes.AddPlane({}, { 2.0f, 1.0f });
    ASSERT_NE(plane, nullptr);
    struct Case {
        Vec2 Point;
        bool Within;
    };
    // The size 2 x 1 is centred on the origin, so x runs to 1 and y to 0.5 either way; the corner
    // (1, 0.5) itself counts as inside.
    const Case rectangle[] = {
        { { 0.0f, 0.0f }, true },
        { { 0.99f, 0.49f }, true },
        { { 1.0f, 0.5f }, true },
        { { 1.01f, 0.0f }, false },
        { { 0.0f, -0.51f }, false },
    };
    for (const Case& c : rectangle) {
        EXPECT_EQ(plane->ContainsLocal(c.Point), c.Within) << c.Point.ToString();
    }

    // An L: its bounding rectangle is 2 x 2, its top right quarter is not part of it.
    plane->Boundary = { { -1, -1 }, { 1, -1 }, { 1, 0 }, { 0, 0 }, { 0, 1 }, { -1, 1 } };
    // Points on the outline count as inside, including (0.5, 0) and (0, 0.5) on the two edges of
    // the notch.
    const Case polygon[] = {
        { { -0.5f, 0.5f }, true },
        { { 0.5f, -0.5f }, true },
        { { 0.5f, 0.5f }, false },
        { { 0.5f, 0.0f }, true },
        { { 0.0f, 0.5f }, true },
        { { -1.0f, -1.0f }, true },
        { { 1.5f, -0.5f }, false },
    };
    for (const Case& c : polygon) {
        EXPECT_EQ(plane->ContainsLocal(c.Point), c.Within) << c.Point.ToString();
    }
    plane->Boundary = { { 0, 0 }, { 1, 1 } };
    // The point lies within the 2 x 1 size and on the line between the two points, so false shows
    // that a boundary too short to enclose an area does not fall back to the rectangle.
    EXPECT_FALSE(plane->ContainsLocal({ 0.5f, 0.5f })) << "two points enclose nothing";
}

TEST_F(PlaneTest, PlanesAreFoundOnlyWhileDetectionIsOnAndStandWhereTheirObjectStands)
{
    const Pose pose { { 0.0f, -1.2f, 2.0f }, Platform::Quat::AngleAxis(30.0f, Vec3::Up()) };
    const auto floor = Planes.AddPlane(pose, { 3.0f, 3.0f });
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->Pose(), pose);
    EXPECT_TRUE(floor->Holder()->IsActive());

    Planes.SetEnabled(false);
    // A disabled manager returns null instead of a plane, so callers have to check the result.
    EXPECT_EQ(Planes.AddPlane({}, { 1.0f, 1.0f }), nullptr);
    EXPECT_EQ(Planes.Trackables(), (std::vector { floor })) << "the planes found so far stay";

    Planes.SetEnabled(true);
    const auto table = Planes.AddPlane({ { 0.0f, -0.4f, 1.0f }, {} }, { 1.0f, 1.0f });
    EXPECT_EQ(Planes.Trackables(), (std::vector { floor, table }));
    // Removal destroys the plane as well as dropping it from the list; the pointer kept here can
    // still be asked about that.
    Planes.RemovePlane(floor);
    EXPECT_TRUE(floor->IsDestroyed());
    EXPECT_EQ(Planes.Trackables(), (std::vector { table }));
    // A plane whose object goes with the scene is no longer tracked.
    table->Holder()->DestroyImmediate();
    EXPECT_TRUE(Planes.Trackables().empty());
}

} // namespace
