/*
 * Checks how a tap becomes a placed object, with the placer running inside loop frames. Most tests
 * first step one frame, because the placer follows story changes from its first frame on, then set
 * the host's current story and tap. The story picks a template, the tap position is cast onto the
 * floor plane, and the placed event hands the new instance to the fixture's list. Refusals show in
 * that list not growing and in the captured log. Screen, preferences, template registry and frame
 * rate are shared by the process, so the teardown resets them.
 */
#include "AR/PlacedEventArgs.h"
#include "AR/PrefabPlacerSystem.h"
#include "AR/Story.h"
#include "Platform/AR/ARCamera.h"
#include "Platform/AR/MemoryARCameraManager.h"
#include "Platform/AR/Plane.h"
#include "Platform/AR/PlaneManager.h"
#include "Platform/AR/RaycastManager.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Core/ObjectTemplateRegistry.h"
#include "Platform/Input/ButtonAction.h"
#include "Platform/Input/Vec2Action.h"
#include "Platform/Media/Camera.h"
#include "Platform/Services/Display.h"
#include "Platform/Services/MemoryPreferences.h"
#include "Platform/Services/Preferences.h"
#include "Platform/Services/Screen.h"
#include "Platform/UI/UIDocument.h"
#include "Platform/UI/UIDocumentComponent.h"
#include "UserInterface/Core/UIManager.h"
#include "AR/HostOnlyUIComponent.h"
#include "UserInterface/Kelvarra/KelvarraUserInterface.h"

#include "Support/LogCapture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using KelvarraAR::PrefabPlacerSystem;
using Platform::GameObject;
using Platform::Quat;
using Platform::Vec2;
using Platform::Vec3;

void ExpectNear(Vec3 actual, Vec3 expected)
{
    // A tolerance is needed because the compared points come out of a projection, a raycast and a
    // normalisation in float.
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Ticks the placer in every frame, as the story manager does while placing.
class PlacerTicker : public Platform::SceneObject {
public:
    // Must be set before the first frame, as OnFrame uses it unchecked.
    std::shared_ptr<PrefabPlacerSystem> Placer;

private:
    // The constructor is private; the friendship lets GameObject make the component.
    friend class Platform::GameObject;
    PlacerTicker() = default;
    void OnFrame() override { Placer->TickSystem(); }
};

// What a template's recipe adds; counts its creations.
class Marker : public Platform::SceneObject {
public:
    // Shared by all markers in the process, so SetUp sets it back to 0 before a test counts.
    static inline int Created = 0;

private:
    friend class Platform::GameObject;
    Marker() = default;
    void OnCreated() override { ++Created; }
};

// An empty prefab makes a story without a template.
std::shared_ptr<const KelvarraAR::Story> MakeStory(std::string assetName, std::string prefab)
{
    auto story = std::make_shared<KelvarraAR::Story>();
    story->AssetName = std::move(assetName);
    // Copied from the member, since the parameter has been moved from by now.
    story->DisplayName = story->AssetName;
    story->Prefab = std::move(prefab);
    return story;
}

// The main scene around the placer: the app's host behind the UI entry object, the AR camera and
// the main camera 1.5 m above a floor, looking 45 degrees down towards +z on a 1000 x 2000 screen
// (its centre looks at (0, 0, 1.5), its bottom edge straight down), and two templates registered
// in catalogue order with a story without one between them.
class PrefabPlacerTest : public Testing::LoopFixture {
protected:
    void SetUp() override
    {
        LoopFixture::SetUp();
        // Install hands back the preferences it replaces, and the teardown needs them.
        _previousPreferences = Platform::Preferences::Install(std::make_shared<Platform::MemoryPreferences>());
        Platform::Screen::Set(1000, 2000, Platform::ScreenOrientation::Portrait);
        Marker::Created = 0;

        const Platform::Pose cameraPose { { 0.0f, 1.5f, 0.0f }, Quat::AngleAxis(45.0f, Vec3::Right()) };
        ArCamera->Pose = cameraPose;
        // The vertical angle of 90 degrees puts the view's edges 45 above and 45 below its centre,
        // which itself looks 45 down: the top edge is level and the bottom edge points straight
        // down. The 0.5 is the screen's 1000 / 2000, so screen points and view rays agree.
        ArCamera->ProjectionMatrix = Platform::Mat4::Perspective(90.0f, 0.5f, 0.1f, 100.0f);
        CameraManager->SetCamera(ArCamera);
        Floor = Planes->AddPlane({}, { 10.0f, 10.0f });

        Platform::ObjectTemplateRegistry::Register(Mill);
        Platform::ObjectTemplateRegistry::Register(School);
        Platform::ObjectTemplateRegistry::Register(Unlisted);

        Loop().AddTogether([&] {
            const auto ui = GameObject::Create("UI");
            ui->AddComponent<Platform::UI::UIDocumentComponent>(Platform::UI::UIDocument::Create({ 1000, 2000 }));
            const auto manager = ui->AddComponent<UIManager>();
            manager->SetUserInterfaceComponent(ui->AddComponent<Testing::HostOnlyUIComponent>());

            const auto camera = GameObject::Create("Main Camera");
            MainCamera = camera->AddComponent<Platform::Camera>();
            MainCamera->IsMain = true;
            // Both cameras share one pose, but for different uses: taps are cast from the AR
            // camera, and the turn of the placed object is worked out from the main camera.
            MainCamera->WorldPose = cameraPose;

            const auto modes = GameObject::Create("AR Modes");
            Placer = modes->AddComponent<PrefabPlacerSystem>();
            Placer->SetSpawnObjectInput(Spawn);
            Placer->SetTapStartInput(TapPosition);
            Placer->SetPlaneManager(Planes);
            Placer->SetRaycastManager(std::make_shared<Platform::RaycastManager>(Planes, CameraManager));
            Placer->Prefabs() = { Mill, nullptr, School, nullptr };
            modes->AddComponent<PlacerTicker>()->Placer = Placer;
        });
        // The factory's host derives from KelvarraUserInterface, so the cast succeeds. It builds
        // no screens, which leaves setting CurrentStory to the tests.
        UI = std::dynamic_pointer_cast<KelvarraUI::KelvarraUserInterface>(UIManager::Instance()->UserInterface());
        // Keeping the shared pointers lets a test examine the instances after the frame that
        // placed them.
        Placer->OnPrefabPlaced.Subscribe([this](PrefabPlacerSystem& sender, const KelvarraAR::PlacedEventArgs& e) {
            EXPECT_EQ(&sender, Placer.get());
            Placed.push_back(e.Prefab);
        });
    }
    void TearDown() override
    {
        // The base teardown runs first, while the registry and the settings the scene ran with are
        // still in place.
        LoopFixture::TearDown();
        Platform::ObjectTemplateRegistry::Clear();
        Platform::Screen::Set(1080, 1920, Platform::ScreenOrientation::Portrait);
        // No test here sets a rate itself; clearing it keeps one set by the running scene from
        // reaching the next test.
        Platform::Display::SetTargetFrameRate(Platform::Display::NoTargetFrameRate);
        Platform::Preferences::Install(_previousPreferences);
    }

    // A tap at the screen point, seen by the placer in the next frame.
    void Tap(Vec2 point)
    {
        // Position and button are both set before the frame runs, because the placer needs them in
        // the same tick. The position stays set afterwards, so a test that wants none has to clear
        // it.
        TapPosition->SetValue(point);
        Spawn->Perform();
        Steps(1);
    }

    // In screen points y grows upwards: 0 is the bottom edge and 2000 the top.
    static constexpr Vec2 Centre { 500.0f, 1000.0f };
    static constexpr Vec2 BelowTheCamera { 500.0f, 0.0f };

    // Offset, turn and scale all differ from the defaults, so a test can tell what becomes of
    // them: the offset is added to the tapped point, the scale is kept and the 10 degree turn is
    // replaced.
    std::shared_ptr<Platform::ObjectTemplate> Mill { std::make_shared<Platform::ObjectTemplate>(
        "OldMillModel", [](GameObject& instance) { instance.AddComponent<Marker>(); },
        Platform::Transform { { 0.0f, 0.5f, 0.0f }, Quat::AngleAxis(10.0f, Vec3::Up()), { 0.3f, 0.3f, 0.3f } }) };
    // With no recipe and no transform of its own, the instance lands exactly on the tapped point.
    std::shared_ptr<Platform::ObjectTemplate> School { std::make_shared<Platform::ObjectTemplate>("OldSchoolHouseModel", nullptr) };
    // Known to the registry but not given to the placer.
    std::shared_ptr<Platform::ObjectTemplate> Unlisted { std::make_shared<Platform::ObjectTemplate>("UnlistedModel", nullptr) };

    std::shared_ptr<const KelvarraAR::Story> MillStory { MakeStory("01_OldMill", "OldMillModel") };
    std::shared_ptr<const KelvarraAR::Story> SchoolStory { MakeStory("02_OldSchoolHouse", "OldSchoolHouseModel") };

    std::shared_ptr<Platform::ARCamera> ArCamera { std::make_shared<Platform::ARCamera>() };
    std::shared_ptr<Platform::MemoryARCameraManager> CameraManager { std::make_shared<Platform::MemoryARCameraManager>() };
    std::shared_ptr<Platform::PlaneManager> Planes { std::make_shared<Platform::PlaneManager>() };
    std::shared_ptr<Platform::Plane> Floor;
    std::shared_ptr<Platform::ButtonAction> Spawn { std::make_shared<Platform::ButtonAction>("Spawn Object") };
    std::shared_ptr<Platform::Vec2Action> TapPosition { std::make_shared<Platform::Vec2Action>("Tap Start Position") };
    std::shared_ptr<Platform::Camera> MainCamera;
    std::shared_ptr<PrefabPlacerSystem> Placer;
    std::shared_ptr<KelvarraUI::KelvarraUserInterface> UI;
    std::vector<std::shared_ptr<GameObject>> Placed;
    // Captures from the fixture's construction on, so an empty log also covers SetUp.
    Testing::LogCapture Log;

private:
    std::shared_ptr<Platform::IPreferences> _previousPreferences;
};

TEST_F(PrefabPlacerTest, ATapOnAPlanePlacesTheCurrentStorysObjectThereTurnedAwayFromTheCamera)
{
    Steps(1);
    UI->CurrentStory.SetValue(MillStory);
    const Vec2 rightOfCentre { 800.0f, 1000.0f };
    std::vector<Platform::RaycastHit> hits;
    // A second raycast manager over the same planes and camera gives the expected point. 800 is
    // 0.6 of the way from the centre to the right edge, which at this aspect is 0.3 m per metre of
    // depth; at a depth of about 2.12 m that makes x about 0.64, with z at 1.5.
    ASSERT_TRUE(Platform::RaycastManager(Planes, CameraManager).Raycast(rightOfCentre, hits));
    const Vec3 tapped = hits.front().Pose.Position;
    // Well off the centre line, or a turn towards the point could not be told from looking
    // straight ahead.
    ASSERT_GT(tapped.x, 0.5f);

    Tap(rightOfCentre);
    ASSERT_EQ(Placed.size(), 1U);
    const auto& instance = Placed[0];
    EXPECT_EQ(instance->Name(), "OldMillModel");
    EXPECT_EQ(Marker::Created, 1) << "the recipe's components were created";
    ExpectNear(instance->Transform().LocalPosition, tapped + Vec3 { 0.0f, 0.5f, 0.0f });
    EXPECT_EQ(instance->Transform().LocalScale, (Vec3 { 0.3f, 0.3f, 0.3f }));
    // Its forward runs level from the camera towards the tapped point; its up stays vertical.
    const float length = std::sqrt(tapped.x * tapped.x + tapped.z * tapped.z);
    // The camera stands at x = z = 0, so the level direction is the point's own x and z divided by
    // their length, about (0.39, 0, 0.92).
    ExpectNear(instance->Transform().Forward(), { tapped.x / length, 0.0f, tapped.z / length });
    ExpectNear(instance->Transform().Up(), Vec3::Up());
    EXPECT_TRUE(Log.Texts().empty());

    // No tap in the next frame: nothing more.
    Steps(1);
    EXPECT_EQ(Placed.size(), 1U);
}

TEST_F(PrefabPlacerTest, WithoutAStoryChangeSinceItsFirstFrameATapPlacesNothing)
{
    // The story of this moment is not taken up.
    UI->CurrentStory.SetValue(MillStory);
    Steps(1);
    Tap(Centre);
    EXPECT_TRUE(Placed.empty());
    EXPECT_EQ(Marker::Created, 0);

    // A change after the first frame is followed. The earlier tap is not made up for: there is one
    // object, from the second tap.
    UI->CurrentStory.SetValue(SchoolStory);
    Tap(Centre);
    ASSERT_EQ(Placed.size(), 1U);
    EXPECT_EQ(Placed[0]->Name(), "OldSchoolHouseModel");
}

TEST_F(PrefabPlacerTest, OnlyAPerformedTapWithAPositionThatHitsAPlanePlaces)
{
    Steps(1);
    UI->CurrentStory.SetValue(MillStory);

    TapPosition->ClearValue();
    Spawn->Perform();
    Steps(1);
    EXPECT_TRUE(Placed.empty()) << "no tap position";

    // The tap performed in the frame before is not kept until a position turns up.
    TapPosition->SetValue(Centre);
    Steps(1);
    EXPECT_TRUE(Placed.empty()) << "a position without a tap";

    // The top edge of the view runs level, above the floor.
    Tap({ 500.0f, 2000.0f });
    EXPECT_TRUE(Placed.empty()) << "no plane hit";
    EXPECT_TRUE(Log.Texts().empty());

    // The same story now places, so the empty results above came from the taps and not from a
    // missing choice.
    Tap(Centre);
    EXPECT_EQ(Placed.size(), 1U);
}

TEST_F(PrefabPlacerTest, APointStraightBelowTheCameraOrNoMainCameraLeavesTheIdentityRotation)
{
    Steps(1);
    UI->CurrentStory.SetValue(SchoolStory);
    // The ray meets the floor at the origin, right under the camera. With the height left out, the
    // direction from camera to point has no length, so there is nothing to turn towards.
    Tap(BelowTheCamera);
    ASSERT_EQ(Placed.size(), 1U);
    ExpectNear(Placed[0]->Transform().LocalPosition, Vec3::Zero());
    EXPECT_EQ(Placed[0]->Transform().LocalRotation, Quat::Identity());

    // The raycast goes through the AR camera, so the tap still hits without the main camera, and
    // the object is placed with a log line instead of a turn.
    MainCamera->Holder()->DestroyImmediate();
    Tap(Centre);
    ASSERT_EQ(Placed.size(), 2U);
    EXPECT_EQ(Placed[1]->Transform().LocalRotation, Quat::Identity());
    EXPECT_TRUE(Log.Contains("[PrefabPlacerSystem] No main camera: the placed object is not turned away from it"));
}

TEST_F(PrefabPlacerTest, AStoryWhoseTemplateIsNotInTheListKeepsThePreviousChoice)
{
    Steps(1);
    UI->CurrentStory.SetValue(MillStory);
    // This template is in the registry but not in the placer's list. That is logged as an error
    // and the mill stays chosen, whereas a template the registry does not know clears the choice.
    UI->CurrentStory.SetValue(MakeStory("09_Unlisted", "UnlistedModel"));
    EXPECT_TRUE(Log.Contains("09_Unlisted prefab not registered in Prefab placer"));
    // Being the first line, it also shows that choosing the mill logged nothing.
    EXPECT_EQ(Log.Lines().at(0).Level, Platform::LogLevel::Error);
    Tap(Centre);
    ASSERT_EQ(Placed.size(), 1U);
    EXPECT_EQ(Placed[0]->Name(), "OldMillModel");
}

TEST_F(PrefabPlacerTest, AStoryWithoutATemplatePlacesNothingAndSaysSo)
{
    Steps(1);
    UI->CurrentStory.SetValue(MillStory);
    // The list holds empty entries for stories without templates; a story without one must not
    // pick one of them up, nor keep the previous story's template.
    UI->CurrentStory.SetValue(MakeStory("03_NoModel", ""));
    EXPECT_TRUE(Log.Contains("03_NoModel has no prefab; Prefab placer places nothing for it"));
    Tap(Centre);
    EXPECT_TRUE(Placed.empty());

    // A name the registry does not know. Like the empty name it is a warning and leaves the placer
    // without a template; the two differ in their texts.
    UI->CurrentStory.SetValue(MakeStory("04_Misnamed", "MisnamedModel"));
    EXPECT_TRUE(Log.Contains("04_Misnamed prefab 'MisnamedModel' is not an object template; Prefab placer places nothing for it"));
    Tap(Centre);
    EXPECT_TRUE(Placed.empty());
    for (const auto& line : Log.Lines()) {
        EXPECT_EQ(line.Level, Platform::LogLevel::Warning) << line.Text;
    }
}

TEST_F(PrefabPlacerTest, ATemplateWhoseRecipeFailsLeavesNoObjectAndRaisesNothing)
{
    // The recipe throws after adding its first component, so the instance is already half built
    // when the failure comes.
    auto broken = std::make_shared<Platform::ObjectTemplate>("BrokenModel", [](GameObject& instance) {
        instance.AddComponent<Marker>();
        throw std::runtime_error("no mesh");
    });
    // The template has to be in the registry and in the list; missing from either, the story would
    // be refused before the recipe ran.
    Platform::ObjectTemplateRegistry::Register(broken);
    Placer->Prefabs().push_back(broken);
    Steps(1);
    UI->CurrentStory.SetValue(MakeStory("05_Broken", "BrokenModel"));
    // The exception leaves the placer's tick and ends in the loop, so Tap itself returns normally.
    Tap(Centre);
    EXPECT_TRUE(Placed.empty());
    EXPECT_TRUE(Log.Contains("no mesh")) << "the frame loop reports the failed tick";
    // A destroyed object may still be in the loop's list, so one marked as destroyed counts as
    // gone.
    const auto objects = Loop().GameObjects();
    EXPECT_TRUE(std::none_of(objects.begin(), objects.end(),
        [](const auto& object) { return object->Name() == "BrokenModel" && !object->IsDestroyed(); }));
}

TEST_F(PrefabPlacerTest, TheModeShowsThePlanesAndDetectsWhileEnabled)
{
    Steps(1);
    Placer->DisableSystem();
    EXPECT_FALSE(Planes->Enabled());
    EXPECT_FALSE(Floor->Holder()->IsActive());

    Placer->EnableSystem();
    EXPECT_TRUE(Planes->Enabled());
    EXPECT_TRUE(Floor->Holder()->IsActive());

    // Without plane detection the planes stay as they are, and a tap still places.
    Placer->DisableSystem();
    // Taken away while the floor is hidden, so enabling has no manager through which to show it
    // again.
    Placer->SetPlaneManager(nullptr);
    Placer->EnableSystem();
    EXPECT_FALSE(Floor->Holder()->IsActive());
    UI->CurrentStory.SetValue(MillStory);
    // The raycast manager was given the planes separately, so the ray still meets the floor
    // although it is hidden.
    Tap(Centre);
    EXPECT_EQ(Placed.size(), 1U);
}

} // namespace
