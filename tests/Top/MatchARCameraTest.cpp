/*
 * Checks that MatchARCamera gives the Camera on its own object the projection of its BaseCamera in
 * every frame. The tests change the AR camera's matrix, step the loop and compare; every matrix
 * used in a test differs from the others, so a stale copy shows.
 */
#include "MatchARCamera.h"
#include "Platform/AR/ARCamera.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Core/Mat4.h"
#include "Platform/Media/Camera.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

using Platform::Mat4;

class MatchARCameraTest : public Testing::LoopFixture {
protected:
    std::shared_ptr<Platform::ARCamera> ArCamera { std::make_shared<Platform::ARCamera>() };
    // Unlike any matrix the AR camera is given, so an untouched camera can be told from one that
    // followed.
    const Mat4 Authored { Mat4::Perspective(60.0f, 0.5f, 0.1f, 100.0f) };
};

TEST_F(MatchARCameraTest, TheOverlayCameraTakesTheARCamerasProjectionAfterEveryFrame)
{
    std::shared_ptr<Platform::Camera> overlay;
    std::shared_ptr<MatchARCamera> match;
    // The callback fills overlay and match by reference, and the rest of the test works through
    // these pointers.
    Loop().AddTogether([&] {
        const auto object = Platform::GameObject::Create("Overlay Camera");
        overlay = object->AddComponent<Platform::Camera>();
        overlay->ProjectionMatrix = Authored;
        match = object->AddComponent<MatchARCamera>();
    });

    // Without the camera to follow, nothing changes.
    Steps(1);
    EXPECT_EQ(overlay->ProjectionMatrix, Authored);

    match->BaseCamera = ArCamera;
    ArCamera->ProjectionMatrix = Mat4::Perspective(45.0f, 0.75f, 0.1f, 50.0f);
    Steps(1);
    EXPECT_EQ(overlay->ProjectionMatrix, ArCamera->ProjectionMatrix);

    // The AR platform changes it in a later frame: followed again.
    ArCamera->ProjectionMatrix = Mat4::Perspective(30.0f, 0.75f, 0.1f, 50.0f);
    Steps(1);
    EXPECT_EQ(overlay->ProjectionMatrix, ArCamera->ProjectionMatrix);
}

TEST_F(MatchARCameraTest, OnlyTheCameraOfItsOwnObjectFollows)
{
    std::shared_ptr<Platform::Camera> other;
    Loop().AddTogether([&] {
        other = Platform::GameObject::Create("Main Camera")->AddComponent<Platform::Camera>();
        other->ProjectionMatrix = Authored;
        // This object has no Camera to write to: its frames must pass without failing and without
        // reaching for the main camera instead.
        Platform::GameObject::Create("No Camera")->AddComponent<MatchARCamera>()->BaseCamera = ArCamera;
    });
    ArCamera->ProjectionMatrix = Mat4::Perspective(45.0f, 0.75f, 0.1f, 50.0f);
    Steps(2);
    EXPECT_EQ(other->ProjectionMatrix, Authored);
}

} // namespace
