// The scan road on the simulated device through the real OCR library: scanning switches AR on, the
// plaque is recognised, a tap on the floor places the story's object, touches scale and turn it,
// and leaving destroys it and switches AR off unless scanning resumes in time.
#include "EndToEnd/EndToEndScene.h"
#include "Platform/AR/Plane.h"
#include "Platform/AR/PlaneManager.h"
#include "Platform/Media/RenderTexture.h"
#include "Platform/Media/Texture2D.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using KelvarraAR::ARState;
using Platform::CameraPath;
using Platform::Pose;
using Platform::Quat;
using Platform::Vec2;
using Platform::Vec3;
using testing::ElementsAre;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class ScanRoad : public Testing::EndToEndScene {
protected:
    // How much redder than blue the middle of the AR view is: 0 for the grey camera picture, well
    // above it where a placed object is drawn.
    // How far the middle of the AR view is from the camera picture's middle: the sum of the three
    // channels' differences, 0 where only the picture is drawn.
    int ChangeAtTheMiddleOfTheView()
    {
        const auto target = Platform::RenderTexture::Create(270, 360);
        Scene->MainCamera->TargetTexture = target;
        Scene->MainCamera->Render();
        Scene->MainCamera->TargetTexture = nullptr;
        const auto picture = Scene->Device->ViewImage();
        const auto view = target->Pixels();
        const std::size_t at = (180u * 270u + 135u) * 4u;
        const auto pixels = picture->Pixels();
        const std::size_t middle = (static_cast<std::size_t>(picture->Height() / 2) * static_cast<std::size_t>(picture->Width())
                                       + static_cast<std::size_t>(picture->Width() / 2)) * 3u;
        int change = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            change += std::abs(static_cast<int>(view[at + c]) - static_cast<int>(pixels[middle + c]));
        }
        return change;
    }

    Vec2 ScreenCentre() const
    {
        return { static_cast<float>(Scene->Device->Optics.ScreenWidth) / 2.0f, static_cast<float>(Scene->Device->Optics.ScreenHeight) / 2.0f };
    }
    double PathTime() const { return Scene->Device->PathTime(); }
    // The floor as the phone's plane detection found it; none before it did.
    std::shared_ptr<Platform::Plane> Floor() const
    {
        const auto planes = Scene->Planes->Trackables();
        return planes.empty() ? nullptr : planes.front();
    }
    // The phone turns down to the floor and the visitor taps the middle of the screen; the frames
    // until the object is placed.
    int TapTheFloor(const Pose& from)
    {
        const Pose down { from.Position, Quat::AngleAxis(45.0f, from.Right()) * from.Rotation };
        Scene->Device->Path().Add(PathTime(), from).Add(PathTime() + 0.5, down);
        Scene->Device->Touches.Tap(PathTime() + 0.75, ScreenCentre());
        return RunUntil([this] { return UI().ArState.Value() == ARState::Manipulating; }, 12);
    }

    std::vector<std::string> Changes;
};

TEST_F(ScanRoad, FromScanningThroughPlacingAndManipulatingBackToNone)
{
    const Platform::Site site = AuthoredSite();
    const Pose facing = CameraPath::LookAt(site.Plaques[0], 1.0f);
    Build(site, CameraPath::Still(facing));
    UI().ArState.OnChanged.Subscribe([this](const ARState& state) { Changes.push_back(Platform::EnumName(state)); });
    UI().CurrentStory.OnChanged.Subscribe([this](const std::shared_ptr<const KelvarraAR::Story>& story) {
        Changes.push_back("story " + (story ? story->IdentifiableName : std::string("none")));
    });
    ASSERT_FALSE(ArOn());
    ASSERT_FALSE(UI().CameraReady.Value());
    Frame();
    EXPECT_EQ(Scene->Device->ViewImage(), nullptr) << "no picture while AR is off";
    EXPECT_EQ(Floor(), nullptr) << "no floor found while AR is off";

    // Scanning: AR comes on 100 ms later, and its first frame makes the camera ready.
    UI().ArState.SetValue(ARState::Scanning);
    Frame(0.05);
    EXPECT_FALSE(ArOn());
    EXPECT_FALSE(Scene->CameraManager->Enabled());
    Frame(0.06);
    EXPECT_TRUE(ArOn());
    EXPECT_TRUE(Scene->CameraManager->Enabled());
    EXPECT_TRUE(UI().CameraReady.Value());

    // The scanner reads the plaque; the story is published, then the placer takes over.
    const int scanFrames = RunUntil([this] { return UI().CurrentStory.Value() != nullptr; }, 20);
    ASSERT_TRUE(UI().CurrentStory.Value()) << "no story after " << scanFrames << " frames";
    EXPECT_EQ(UI().CurrentStory.Value()->IdentifiableName, "Old Mill");
    EXPECT_THAT(Changes, ElementsAre("Scanning", "story Old Mill", "Placing"));
    EXPECT_TRUE(Log.Contains("[OCR] RESULT 'Old Mill': OCR matched a tracker candidate"));
    ASSERT_TRUE(Floor()) << "the floor is found once AR runs";
    EXPECT_TRUE(Floor()->Holder()->IsActive()) << "the placer shows the floor";

    // The phone turns down to the floor and the user taps the middle of the screen.
    EXPECT_LT(ChangeAtTheMiddleOfTheView(), 12) << "only the camera picture";
    const int placeFrames = TapTheFloor(facing);
    const Pose down { facing.Position, Quat::AngleAxis(45.0f, facing.Right()) * facing.Rotation };
    ASSERT_EQ(UI().ArState.Value(), ARState::Manipulating) << "after " << placeFrames << " frames";
    const auto object = Scene->Manipulator->Interactable();
    ASSERT_TRUE(object);
    EXPECT_EQ(object->Name(), "OldMillModel");
    Vec3 floor;
    ASSERT_TRUE(Scene->Device->RaycastFloor(ScreenCentre(), floor));
    ExpectNear(object->LocalPosition(), floor, 1e-3f);
    // Turned away from the camera: level, from the camera towards the tapped point.
    ExpectNear(object->Transform().Forward(), Vec3 { floor.x - down.Position.x, 0.0f, floor.z - down.Position.z }.Normalized(), 1e-4f);
    EXPECT_FALSE(Floor()->Holder()->IsActive()) << "the planes are hidden once placed";
    EXPECT_GT(ChangeAtTheMiddleOfTheView(), 40) << "the AR view draws the object";

    // Widening fingers scale it up to the limit, narrowing ones down to the other.
    Scene->Device->Touches.Pinch(PathTime() + 0.05, 0.5, ScreenCentre(), 200.0f, 400.0f);
    Frames(7);
    EXPECT_EQ(object->Transform().LocalScale, (Vec3 { 2.0f, 2.0f, 2.0f }));
    Scene->Device->Touches.Pinch(PathTime() + 0.05, 0.5, ScreenCentre(), 400.0f, 100.0f);
    Frames(7);
    EXPECT_EQ(object->Transform().LocalScale, (Vec3 { 0.1f, 0.1f, 0.1f }));

    // A drag 100 pixels to the right turns it 80 degrees about the vertical, counter-clockwise from above.
    const Vec3 before = object->Transform().Forward();
    Scene->Device->Touches.Drag(PathTime() + 0.05, 0.4, { 300.0f, 400.0f }, { 400.0f, 400.0f });
    Frames(6);
    ExpectNear(object->Transform().Forward(), Quat::AngleAxis(-80.0f, Vec3::Up()) * before, 1e-3f);
    EXPECT_EQ(object->Transform().LocalScale, (Vec3 { 0.1f, 0.1f, 0.1f })) << "a drag does not scale";

    // Leaving: the object is gone at the end of the frame; AR stays on for now.
    Changes.clear();
    UI().ArState.SetValue(ARState::None);
    Frame();
    EXPECT_TRUE(object->IsDestroyed());
    EXPECT_EQ(Scene->Manipulator->Interactable(), nullptr);
    EXPECT_LT(ChangeAtTheMiddleOfTheView(), 12) << "only the camera picture";
    Frame(1.0);
    EXPECT_TRUE(ArOn());

    // Scanning resumes within the 2000 ms: AR stays on without a break.
    UI().ArState.SetValue(ARState::Scanning);
    EXPECT_TRUE(Scene->Stories->IsEnabled());
    Frame(1.5);
    Frame(1.0);
    EXPECT_TRUE(ArOn());
    EXPECT_TRUE(UI().CameraReady.Value());

    // Leaving again: AR goes off 2000 ms after it.
    UI().ArState.SetValue(ARState::None);
    Frame(1.9);
    EXPECT_TRUE(ArOn());
    Frame(0.2);
    EXPECT_FALSE(ArOn());
    EXPECT_FALSE(Scene->CameraManager->Enabled());
    EXPECT_FALSE(UI().CameraReady.Value());
    EXPECT_THAT(Changes, ElementsAre("None", "Scanning", "None")) << "no story changes after the plaque";
    Frame();
    EXPECT_EQ(Scene->Device->ViewImage(), nullptr) << "no picture once AR is off";
    EXPECT_EQ(Floor(), nullptr) << "the floor is lost with the session";
}

TEST_F(ScanRoad, ComingBackAfterARWasSwitchedOffScansOnlyOnceARIsOnAgainAndPlacesOnTheFloorAgain)
{
    const Platform::Site site = AuthoredSite();
    const Pose facing = CameraPath::LookAt(site.Plaques[0], 1.0f);
    Build(site, CameraPath::Still(facing));

    // A first visit reads the plaque; leaving switches AR off 2000 ms later.
    UI().ArState.SetValue(ARState::Scanning);
    RunUntil([this] { return UI().ArState.Value() == ARState::Placing; }, 30);
    ASSERT_EQ(UI().ArState.Value(), ARState::Placing);
    UI().ArState.SetValue(ARState::None);
    Frames(3, 1.0);
    ASSERT_FALSE(ArOn());
    ASSERT_FALSE(Scene->CameraManager->Enabled());
    Log.Clear();

    // Back on the scan page, still facing the plaque: nothing is tracked, captured or found in the
    // 100 ms before AR comes on, though the scanner kept its display matrix.
    UI().ArState.SetValue(ARState::Scanning);
    Frames(3, 0.03);
    EXPECT_FALSE(ArOn());
    EXPECT_EQ(UI().ArState.Value(), ARState::Scanning);
    EXPECT_FALSE(Log.Contains("candidate added")) << "tracked while AR was off";
    EXPECT_FALSE(Log.Contains("attempt captured")) << "captured while AR was off";
    EXPECT_FALSE(Log.Contains("[OCR] RESULT"));
    EXPECT_EQ(Floor(), nullptr) << "no floor while AR is off";

    // Once AR is on the plaque is found afresh.
    const int frames = RunUntil([this] { return UI().ArState.Value() == ARState::Placing; }, 30);
    EXPECT_TRUE(ArOn());
    ASSERT_EQ(UI().ArState.Value(), ARState::Placing) << "after " << frames << " frames";
    EXPECT_EQ(Log.Count("[OCR] RESULT 'Old Mill'"), 1);

    // The placer's plane detection finds the floor again on the next frame, and a tap on it places
    // the object.
    Frame();
    ASSERT_TRUE(Floor());
    EXPECT_TRUE(Floor()->Holder()->IsActive());
    const int placeFrames = TapTheFloor(facing);
    ASSERT_EQ(UI().ArState.Value(), ARState::Manipulating) << "after " << placeFrames << " frames";
    const auto object = Scene->Manipulator->Interactable();
    ASSERT_TRUE(object);
    Vec3 floor;
    ASSERT_TRUE(Scene->Device->RaycastFloor(ScreenCentre(), floor));
    ExpectNear(object->LocalPosition(), floor, 1e-3f);
}

} // namespace
