// The AR mode controller: start-up, mode switching from ArState and the modes' events, the AR
// switches with their delays and cancellation, camera readiness, and its failures.
#include "AR/PlacedEventArgs.h"
#include "AR/PrefabManipulatorSystem.h"
#include "AR/PrefabPlacerSystem.h"
#include "AR/ScannerSystem.h"
#include "AR/ScannerSystemTestAccess.h"
#include "AR/StoryEventArgs.h"
#include "AR/StoryManager.h"
#include "Platform/AR/ARCamera.h"
#include "Platform/AR/ARSession.h"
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
#include "Platform/Services/BuildFlags.h"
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

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using KelvarraAR::ARState;
using KelvarraAR::StoryManager;
using Platform::GameObject;
using Platform::Quat;
using Platform::Vec2;
using Platform::Vec3;
using testing::ElementsAre;
using testing::HasSubstr;

// The display name is put together first, because the next line moves name away. An empty prefab
// makes a story without a template.
std::shared_ptr<const KelvarraAR::Story> MakeStory(std::string name, std::string assetName, std::string prefab)
{
    auto story = std::make_shared<KelvarraAR::Story>();
    story->DisplayName = "The " + name;
    story->IdentifiableName = std::move(name);
    story->AssetName = std::move(assetName);
    story->Prefab = std::move(prefab);
    return story;
}

// Which of the story manager's references the scene sets.
struct Wiring {
    // When false, the camera manager still exists in the fixture and the placer's raycasts still
    // use it; only the story manager is left without it.
    bool CameraManager { true };
    // Sets or leaves out the scanner, placer and manipulator together. The placer and manipulator
    // are created in the scene either way.
    bool Modes { true };
};

// The main scene around the story manager, with AR off: the app's host behind the UI entry object,
// the three modes (the scanner outside the frame loop, so that it reads nothing and its events come
// from the test), a camera manager whose frames the test publishes, and the AR and main cameras
// 1.5 m above a floor, looking 45 degrees down on a 1000 x 2000 screen. The catalogue: Old Mill
// with its template, Harbour Light without one, Old School House naming a template nobody made.
class StoryManagerTest : public Testing::LoopFixture {
protected:
    // Everything set here through static calls outlives a single test, so the preferences and the
    // build flag are remembered and TearDown puts them back.
    void SetUp() override
    {
        LoopFixture::SetUp();
        _previousPreferences = Platform::Preferences::Install(std::make_shared<Platform::MemoryPreferences>());
        _wasDevelopment = Platform::BuildFlags::IsDevelopment();
        Platform::BuildFlags::SetDevelopment(false);
        Platform::Screen::Set(1000, 2000, Platform::ScreenOrientation::Portrait);
        // Session and camera both start off, so a test that finds them on knows that the story
        // manager switched them on.
        Platform::ARSession::SetEnabled(false);
        CameraManager->SetEnabled(false);
        // Registered under the name that OldMill's Prefab holds. It has to be there before Build,
        // since the manager looks its templates up at start-up.
        Platform::ObjectTemplateRegistry::Register(Mill);

        // At 45 degrees down from 1.5 m, the ray through the screen's centre meets the floor 1.5 /
        // tan(45) = 1.5 m ahead. Tap relies on this hit.
        const Platform::Pose cameraPose { { 0.0f, 1.5f, 0.0f }, Quat::AngleAxis(45.0f, Vec3::Right()) };
        ArCamera->Pose = cameraPose;
        // The aspect of 0.5 is the 1000 x 2000 screen's width over its height; change both
        // together or taps miss their mark.
        ArCamera->ProjectionMatrix = Platform::Mat4::Perspective(90.0f, 0.5f, 0.1f, 100.0f);
        CameraManager->SetCamera(ArCamera);
        Floor = Planes->AddPlane({}, { 10.0f, 10.0f });
    }

    // The base fixture is torn down first, then the global settings are put back, the reverse of
    // SetUp's order.
    void TearDown() override
    {
        LoopFixture::TearDown();
        Platform::ObjectTemplateRegistry::Clear();
        Platform::ARSession::SetEnabled(true);
        Platform::Screen::Set(1080, 1920, Platform::ScreenOrientation::Portrait);
        Platform::Display::SetTargetFrameRate(Platform::Display::NoTargetFrameRate);
        Platform::BuildFlags::SetDevelopment(_wasDevelopment);
        Platform::Preferences::Install(_previousPreferences);
    }

    // Builds the scene and runs its first frame (every start-up).
    void Build(Wiring wiring = {})
    {
        // The manager's references and catalogue are set after its AddComponent but inside this
        // block, so they are in place when Steps(1) below runs the start-ups.
        Loop().AddTogether([&] {
            const auto ui = GameObject::Create("UI");
            ui->AddComponent<Platform::UI::UIDocumentComponent>(Platform::UI::UIDocument::Create({ 1000, 2000 }));
            ui->AddComponent<UIManager>()->SetUserInterfaceComponent(ui->AddComponent<Testing::HostOnlyUIComponent>());

            const auto camera = GameObject::Create("Main Camera");
            auto mainCamera = camera->AddComponent<Platform::Camera>();
            mainCamera->IsMain = true;
            mainCamera->WorldPose = ArCamera->Pose;

            const auto modes = GameObject::Create("AR Modes");
            Placer = modes->AddComponent<KelvarraAR::PrefabPlacerSystem>();
            // The placer listens to the fixture's own input actions, which is how Tap reaches it
            // without a touch screen.
            Placer->SetSpawnObjectInput(Spawn);
            Placer->SetTapStartInput(TapPosition);
            Placer->SetPlaneManager(Planes);
            // The raycasts use the same planes and camera manager as the fixture, so a tap can hit
            // Floor.
            Placer->SetRaycastManager(std::make_shared<Platform::RaycastManager>(Planes, CameraManager));
            Manipulator = modes->AddComponent<KelvarraAR::PrefabManipulatorSystem>();

            const auto holder = GameObject::Create("Story Manager");
            Manager = holder->AddComponent<StoryManager>();
            // The order matters: the placer's list of templates follows it entry by entry.
            Manager->Stories = { OldMill, HarbourLight, OldSchoolHouse };
            if (wiring.CameraManager) {
                Manager->SetARCameraManager(CameraManager);
            }
            if (wiring.Modes) {
                Manager->SetScannerSystem(Scanner);
                Manager->SetPrefabPlacerSystem(Placer);
                Manager->SetPrefabManipulatorSystem(Manipulator);
            }
        });
        UI = std::dynamic_pointer_cast<KelvarraUI::KelvarraUserInterface>(UIManager::Instance()->UserInterface());
        ASSERT_TRUE(UI);
        // Both subscriptions write to one list, so a test can check the order between a story
        // change and a state change. They are made before the first frame and would also record a
        // change during start-up.
        UI->ArState.OnChanged.Subscribe([this](const ARState& state) { Changes.push_back(Platform::EnumName(state)); });
        UI->CurrentStory.OnChanged.Subscribe([this](const std::shared_ptr<const KelvarraAR::Story>& story) {
            Changes.push_back("story " + (story ? story->IdentifiableName : std::string("none")));
        });
        Placer->OnPrefabPlaced.Subscribe([this](KelvarraAR::PrefabPlacerSystem&, const KelvarraAR::PlacedEventArgs& e) { Placed.push_back(e.Prefab); });
        Steps(1);
    }

    // A frame of the camera, as the platform delivers one while the camera is on.
    void Frame(double seconds = 0.01)
    {
        // The step comes before the camera frame. If a delay runs out in this step and switches
        // the camera on, the same call already delivers its first frame, and CameraReady can be
        // checked right after.
        StepAfter(seconds);
        CameraManager->PublishFrame({});
    }
    void Frames(double seconds, double each = 0.01)
    {
        // Rounded, not cut off, because a quotient such as 2.01 / 0.01 may come out just below the
        // whole number and lose a frame. Frames(0.11) makes 11 frames and Frames(5.0, 0.125) makes
        // 40.
        const auto count = static_cast<int>(std::lround(seconds / each));
        for (int i = 0; i < count; ++i) {
            Frame(each);
        }
    }
    // The log without the scanner's own lines.
    std::vector<std::string> OwnLines() const
    {
        // Tests that expect silence or exact lines use this list, as building the token weights
        // and starting the scanner may log lines of their own.
        std::vector<std::string> own;
        for (const std::string& text : Log.Texts()) {
            if (!text.starts_with("[Scanner]") && !text.starts_with("[OCR]")) {
                own.push_back(text);
            }
        }
        return own;
    }

    // Raises the event as the scanner would, without a camera image. The handlers run before this
    // returns, so the new state can be checked at once. A null story is allowed and stands for an
    // event without one.
    void Found(const std::shared_ptr<const KelvarraAR::Story>& story) { Scanner->OnPlaqueFound.Raise(*Scanner, KelvarraAR::StoryEventArgs(story)); }
    // A tap at the screen's centre (the floor 1.5 m ahead), seen by the placer in the next frame.
    void Tap()
    {
        // The position is set before the action is performed, so that it is already right when the
        // placer handles the tap.
        TapPosition->SetValue({ 500.0f, 1000.0f });
        Spawn->Perform();
        Frame();
    }
    static bool ArOn() { return Platform::ARSession::Enabled(); }
    // Asks the scanner itself whether it is listening, so the tests do not take ArState's word for
    // it.
    bool Scanning() const { return KelvarraAR::ScannerSystemTestAccess::IsListening(*Scanner); }

    // It has a name and no builder, which is enough here: the tests look at which template is
    // registered and whether an object was placed, not at what the object looks like.
    std::shared_ptr<Platform::ObjectTemplate> Mill { std::make_shared<Platform::ObjectTemplate>("OldMillModel", nullptr) };
    std::shared_ptr<const KelvarraAR::Story> OldMill { MakeStory("Old Mill", "01_OldMill", "OldMillModel") };
    std::shared_ptr<const KelvarraAR::Story> HarbourLight { MakeStory("Harbour Light", "03_HarbourLight", "") };
    // Its prefab name is never registered, which gives the case of a name that leads to no
    // template, as opposed to HarbourLight with no name at all.
    std::shared_ptr<const KelvarraAR::Story> OldSchoolHouse { MakeStory("Old School House", "02_OldSchoolHouse", "OldSchoolHouseModel") };

    std::shared_ptr<Platform::ARCamera> ArCamera { std::make_shared<Platform::ARCamera>() };
    std::shared_ptr<Platform::MemoryARCameraManager> CameraManager { std::make_shared<Platform::MemoryARCameraManager>() };
    std::shared_ptr<Platform::PlaneManager> Planes { std::make_shared<Platform::PlaneManager>() };
    std::shared_ptr<Platform::Plane> Floor;
    std::shared_ptr<Platform::ButtonAction> Spawn { std::make_shared<Platform::ButtonAction>("Spawn Object") };
    std::shared_ptr<Platform::Vec2Action> TapPosition { std::make_shared<Platform::Vec2Action>("Tap Start Position") };
    std::shared_ptr<KelvarraAR::ScannerSystem> Scanner { std::make_shared<KelvarraAR::ScannerSystem>() };
    // Null until Build has run, like the manipulator, the manager and the UI below.
    std::shared_ptr<KelvarraAR::PrefabPlacerSystem> Placer;
    std::shared_ptr<KelvarraAR::PrefabManipulatorSystem> Manipulator;
    std::shared_ptr<StoryManager> Manager;
    std::shared_ptr<KelvarraUI::KelvarraUserInterface> UI;
    // ArState's and CurrentStory's changes, in the order they came.
    std::vector<std::string> Changes;
    std::vector<std::shared_ptr<GameObject>> Placed;
    // As a member it starts capturing before SetUp, so the lines written during start-up are in it
    // too.
    Testing::LogCapture Log;

private:
    std::shared_ptr<Platform::IPreferences> _previousPreferences;
    bool _wasDevelopment { false };
};

TEST_F(StoryManagerTest, StartUpRegistersOneTemplateEntryPerStoryAndWaitsForTheFirstChange)
{
    Build();
    EXPECT_EQ(StoryManager::Instance(), Manager);
    // Harbour Light and Old School House keep a null entry instead of being left out, so that a
    // template's index stays the index of its story.
    const std::vector<std::shared_ptr<const Platform::ObjectTemplate>> expected { Mill, nullptr, nullptr };
    EXPECT_EQ(Placer->Prefabs(), expected) << "catalogue order, none for a missing or unknown template";
    EXPECT_EQ(Scanner->OnPlaqueFound.Count(), 1U);
    EXPECT_EQ(CameraManager->OnFrameReceived.Count(), 1U) << "the camera's first frame is awaited from the start";

    // ArState holds None from the start: nothing happens until it changes.
    Frames(2.5);
    EXPECT_FALSE(Manager->IsEnabled());
    EXPECT_FALSE(ArOn());
    EXPECT_FALSE(CameraManager->Enabled());
    EXPECT_TRUE(Changes.empty());
    EXPECT_TRUE(OwnLines().empty());
}

TEST_F(StoryManagerTest, TheScanRoadFromScanningThroughPlacingToManipulatingAndBack)
{
    Build();
    UI->ArState.SetValue(ARState::Scanning);
    EXPECT_TRUE(Manager->IsEnabled());
    EXPECT_TRUE(Scanning()) << "the scanner starts at once, before AR is on";
    EXPECT_THAT(Changes, ElementsAre("Scanning")) << "no second change for the scanner's own state";
    // Nine frames make 90 ms, just short of the 100 ms delay. The two frames below bring it to 110
    // ms.
    Frames(0.09);
    EXPECT_FALSE(ArOn());
    EXPECT_FALSE(UI->CameraReady.Value());
    Frames(0.02);
    EXPECT_TRUE(ArOn());
    EXPECT_TRUE(CameraManager->Enabled());
    EXPECT_TRUE(UI->CameraReady.Value()) << "the first frame after switching on";
    EXPECT_EQ(CameraManager->OnFrameReceived.Count(), 0U) << "one-shot subscriptions";

    // Found: the story is published before the state changes, and the scanner ends inside its event.
    Found(OldMill);
    EXPECT_THAT(Changes, ElementsAre("Scanning", "story Old Mill", "Placing"));
    EXPECT_EQ(UI->CurrentStory.Value(), OldMill);
    EXPECT_FALSE(Scanning());
    EXPECT_TRUE(Floor->Holder()->IsActive() && Planes->Enabled()) << "the placer shows the planes";

    // The placer is ticked; its tap places the object and hands it to the manipulator.
    Tap();
    // A fatal check, because Placed[0] is read in the lines that follow.
    ASSERT_EQ(Placed.size(), 1U);
    EXPECT_EQ(Manipulator->Interactable(), Placed[0]);
    EXPECT_EQ(UI->ArState.Value(), ARState::Manipulating);
    EXPECT_FALSE(Planes->Enabled());
    // A second tap at the same spot would place a second object if the placer were still running
    // in the manipulating state.
    Tap();
    EXPECT_EQ(Placed.size(), 1U) << "the placer is no longer ticked";

    // Leaving: the object goes at the end of the frame, AR 2000 ms later.
    Changes.clear();
    UI->ArState.SetValue(ARState::None);
    EXPECT_FALSE(Manager->IsEnabled());
    EXPECT_THAT(Changes, ElementsAre("None")) << "clearing the mode writes nothing";
    // The object is destroyed at the end of a frame, so one has to pass before IsDestroyed holds.
    Frame();
    EXPECT_TRUE(Placed[0]->IsDestroyed());
    // With the frame above, 1.99 s have passed since leaving. The two further frames reach 2.01 s,
    // past the 2000 ms.
    Frames(1.98);
    EXPECT_TRUE(ArOn());
    EXPECT_TRUE(UI->CameraReady.Value());
    Frames(0.02);
    EXPECT_FALSE(ArOn());
    EXPECT_FALSE(CameraManager->Enabled());
    EXPECT_FALSE(UI->CameraReady.Value());
    EXPECT_TRUE(OwnLines().empty());
}

TEST_F(StoryManagerTest, ScanningWhileManipulatingDestroysTheObjectAndScansAgain)
{
    Build();
    UI->ArState.SetValue(ARState::Scanning);
    // AR comes on 100 ms later; a tap finds no plane before.
    Frames(0.11);
    Found(OldMill);
    Tap();
    ASSERT_EQ(Placed.size(), 1U);
    Changes.clear();

    UI->ArState.SetValue(ARState::Scanning);
    // Checked before another frame passes, while the destruction is only pending.
    EXPECT_TRUE(Placed[0]->IsDestroyPending()) << "the manipulator was disabled first";
    EXPECT_EQ(Manipulator->Interactable(), nullptr);
    // The old mode has to be closed before the new one opens: here the manipulator has let go of
    // its object and the scanner is already listening, all within the one SetValue.
    EXPECT_TRUE(Scanning());
    EXPECT_THAT(Changes, ElementsAre("Scanning"));
    EXPECT_EQ(UI->CurrentStory.Value(), OldMill) << "the story stays until the next one is found";
}

// What a tap places for the story of a plaque that was found: nothing for a story without a
// template, or for an event without a story, instead of the previous story's object.
struct NothingToPlace {
    // Names the test case, so it may hold only letters and digits.
    const char* Name;
    // True raises the event with Harbour Light, which has no template; false raises it with a null
    // story.
    bool WithStory;
    // Text the log must contain. Without one, the story manager and the placer must have logged
    // nothing.
    const char* Said;
};

// GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const NothingToPlace& c, std::ostream* os) { *os << c.Name; }

class StoryManagerNothingToPlace : public StoryManagerTest, public testing::WithParamInterface<NothingToPlace> { };

TEST_P(StoryManagerNothingToPlace, ATapPlacesNothingAndTheRoadGoesOn)
{
    const NothingToPlace& c = GetParam();
    Build();
    UI->ArState.SetValue(ARState::Scanning);
    Frames(0.11);
    // An Old Mill is placed first, so that the placer has a template left over. If the next story
    // did not replace it, the taps below would place a second mill.
    Found(OldMill);
    Tap();
    ASSERT_EQ(Placed.size(), 1U);
    UI->ArState.SetValue(ARState::Scanning);

    // AR has been on since the first scan and stays on, so no further wait is needed before
    // tapping.
    Found(c.WithStory ? HarbourLight : nullptr);
    EXPECT_EQ(UI->ArState.Value(), ARState::Placing);
    EXPECT_EQ(UI->CurrentStory.Value(), c.WithStory ? HarbourLight : nullptr);
    // Two taps, because the first must neither place anything nor leave the placing state; the
    // second finds the placer still waiting and equally without a template.
    Tap();
    Tap();
    EXPECT_EQ(Placed.size(), 1U);
    EXPECT_EQ(UI->ArState.Value(), ARState::Placing);
    if (*c.Said) {
        EXPECT_TRUE(Log.Contains(c.Said));
    } else {
        EXPECT_TRUE(OwnLines().empty());
    }

    // The next plaque places again.
    UI->ArState.SetValue(ARState::Scanning);
    Found(OldMill);
    Tap();
    EXPECT_EQ(Placed.size(), 2U);
    EXPECT_EQ(UI->ArState.Value(), ARState::Manipulating);
}

INSTANTIATE_TEST_SUITE_P(Stories, StoryManagerNothingToPlace,
    testing::Values(NothingToPlace { "WithoutATemplate", true, "03_HarbourLight has no prefab; Prefab placer places nothing for it" },
        NothingToPlace { "NoStoryAtAll", false, "" }),
    [](const testing::TestParamInfo<NothingToPlace>& info) { return std::string(info.param.Name); });

// The AR switches as the user comes and goes: a timeline of ArState changes in milliseconds from the
// first, a camera frame every 10 ms while the camera is on, and what holds at given moments.
struct ArTimeline {
    // Times must be multiples of 10 in ascending order. The loop in the test compares them with
    // ==, so a change at 55 ms would never be made and would hold back the changes after it.
    struct Change {
        int AtMs;
        ARState State;
    };
    // The same rule holds here, and more strictly: the loop runs until every entry has been
    // checked, so a time it steps over would keep it from ending.
    struct Expect {
        int AtMs;
        // Holds for the AR session and the camera manager alike, as they are switched together.
        bool ArOn;
        bool CameraReady;
    };
    const char* Name;
    std::vector<Change> Changes;
    std::vector<Expect> Expects;
};

void PrintTo(const ArTimeline& c, std::ostream* os) { *os << c.Name; }

class StoryManagerArSwitching : public StoryManagerTest, public testing::WithParamInterface<ArTimeline> { };

TEST_P(StoryManagerArSwitching, FollowsTheTimeline)
{
    const ArTimeline& c = GetParam();
    Build();
    std::size_t change = 0;
    std::size_t expect = 0;
    // Each round stands for 10 ms, the length of Frame's default step. It ends with the last
    // expectation, so a change later than that is never made.
    for (int ms = 0; expect < c.Expects.size(); ms += 10) {
        // No frame runs at 0 ms, so the first change falls directly after start-up and the times
        // count from it.
        if (ms > 0) {
            Frame();
        }
        // Changes come before the checks of the same moment. In the timeline that returns at 1500
        // ms, the check at 1500 ms therefore already sees the effect of the new Scan.
        while (change < c.Changes.size() && c.Changes[change].AtMs == ms) {
            UI->ArState.SetValue(c.Changes[change++].State);
        }
        while (expect < c.Expects.size() && c.Expects[expect].AtMs == ms) {
            const auto& e = c.Expects[expect++];
            EXPECT_EQ(ArOn(), e.ArOn) << "AR at " << ms << " ms";
            EXPECT_EQ(CameraManager->Enabled(), e.ArOn) << "camera at " << ms << " ms";
            EXPECT_EQ(UI->CameraReady.Value(), e.CameraReady) << "ready at " << ms << " ms";
        }
    }
    // One subscription may still be waiting for a camera frame, but switching back and forth must
    // not pile up more of them.
    EXPECT_LE(CameraManager->OnFrameReceived.Count(), 1U);
    EXPECT_TRUE(OwnLines().empty());
}

// Short names that keep the timelines below readable.
constexpr ARState Scan = ARState::Scanning;
constexpr ARState Leave = ARState::None;

// A switch is due 100 ms after Scan and 2000 ms after Leave, and the opposite change cancels it.
// With leaves at 500 and 1500 ms and a return at 1000 ms, the first switch-off, due at 2500 ms, is
// dropped, so AR is on at 2600 ms; the second is due at 3500 ms, so AR is on at 3490 and off at
// 3510 ms. The checks keep clear of the due moment itself, so none depends on which frame lands
// exactly on it.
INSTANTIATE_TEST_SUITE_P(Timelines, StoryManagerArSwitching,
    testing::Values(
        ArTimeline { "LeavingWithin100msNeverSwitchesOn", { { 0, Scan }, { 50, Leave } }, { { 150, false, false }, { 2500, false, false } } },
        ArTimeline { "ComingBackWithin2000msKeepsArOnWithoutABreak", { { 0, Scan }, { 500, Leave }, { 1500, Scan } },
            { { 1500, true, true }, { 1510, true, true }, { 2600, true, true }, { 5000, true, true } } },
        ArTimeline { "OnlyTheSecondLeaveSwitchesOff", { { 0, Scan }, { 500, Leave }, { 1000, Scan }, { 1500, Leave } },
            { { 2600, true, true }, { 3490, true, true }, { 3510, false, false } } },
        ArTimeline { "ComingBackAfterTheSwitchOffWaits100msAgain", { { 0, Scan }, { 500, Leave }, { 3000, Scan } },
            { { 2490, true, true }, { 2510, false, false }, { 3090, false, false }, { 3110, true, true } } }),
    [](const testing::TestParamInfo<ArTimeline>& info) { return std::string(info.param.Name); });

TEST_F(StoryManagerTest, WithoutTheCameraManagerTheSwitchesLogTheirFailure)
{
    // Wiring.Modes keeps its default of true, so only the camera manager is absent.
    Build({ .CameraManager = false });
    EXPECT_EQ(CameraManager->OnFrameReceived.Count(), 0U);
    UI->ArState.SetValue(ARState::Scanning);
    EXPECT_TRUE(Scanning()) << "the modes do not need the camera manager";
    // The failure comes only when the 100 ms have passed, inside the delayed switch, and is logged
    // there instead of reaching the test as an exception.
    Frames(0.11);
    EXPECT_FALSE(ArOn()) << "the failing step comes before the session is switched on";
    EXPECT_THAT(OwnLines(), ElementsAre("[StoryManager] EnableARSessionsAfter#1 threw: std.logic_error: The story manager has no AR camera manager"));
    EXPECT_EQ(Log.Lines().back().Level, Platform::LogLevel::Error);

    Log.Clear();
    // The failed switch-on left the session off. It is turned on by hand, as otherwise the check
    // after the wait would hold without any switch-off having run.
    Platform::ARSession::SetEnabled(true);
    UI->ArState.SetValue(ARState::None);
    // One frame more than the 2000 ms delay needs.
    Frames(2.01);
    EXPECT_FALSE(ArOn()) << "the session goes off before the camera fails";
    EXPECT_THAT(OwnLines(), ElementsAre("[StoryManager] DisableARSessionsAfter#1 threw: std.logic_error: The story manager has no AR camera manager"));
}

TEST_F(StoryManagerTest, WithoutTheModesItNeverFollowsArState)
{
    Build({ .Modes = false });
    // Compares the whole log, not just OwnLines, so the scanner must not have written anything
    // either.
    EXPECT_THAT(Log.Texts(),
        ElementsAre("[StoryManager] The scanner, placer and manipulator must all be set: the AR side does not follow ArState"));
    // Start-up stops before it subscribes to the camera, although the camera manager itself is
    // set.
    EXPECT_EQ(CameraManager->OnFrameReceived.Count(), 0U);
    UI->ArState.SetValue(ARState::Scanning);
    // Twice the switch-on delay, so a scheduled switch would have happened by now.
    Frames(0.2);
    EXPECT_FALSE(Manager->IsEnabled());
    EXPECT_FALSE(ArOn());
}

TEST_F(StoryManagerTest, ASecondStoryManagerDestroysItselfAtCreationAndNeverStarts)
{
    Build();
    // Keeps the component alive after its holder is gone, so the checks look at a destroyed
    // manager and not at a freed one.
    std::shared_ptr<StoryManager> second;
    const auto holder = GameObject::Create("Another Story Manager");
    second = holder->AddComponent<StoryManager>();
    // Already true when AddComponent returns, without a frame in between.
    EXPECT_TRUE(holder->IsDestroyed());
    EXPECT_EQ(StoryManager::Instance(), Manager);
    // Gives the second manager's start-up several frames in which it could have run. The counts
    // below are still those that the first one's start-up left.
    Frames(0.05);
    EXPECT_EQ(Placer->Prefabs().size(), 3U);
    EXPECT_EQ(Scanner->OnPlaqueFound.Count(), 1U);
}

TEST_F(StoryManagerTest, DestroyingItRemovesOnlyItsFrameSubscriptionAndItsHandlersThenDoNothing)
{
    Build();
    // Taken before the destruction and compared afterwards, because the fixture's own recording
    // handler is among them.
    const std::size_t arStateHandlers = UI->ArState.OnChanged.Count();
    Manager->Holder()->DestroyImmediate();
    EXPECT_EQ(CameraManager->OnFrameReceived.Count(), 0U);
    // These handlers stay subscribed, so each has to check for itself that its manager is still
    // alive.
    EXPECT_EQ(Scanner->OnPlaqueFound.Count(), 1U);
    EXPECT_EQ(UI->ArState.OnChanged.Count(), arStateHandlers);
    EXPECT_EQ(StoryManager::Instance(), nullptr);

    // Reaches the handler that is still subscribed. It must neither start the scanner nor schedule
    // a switch.
    UI->ArState.SetValue(ARState::Scanning);
    Frames(0.2);
    EXPECT_FALSE(Scanning());
    EXPECT_FALSE(ArOn());
}

TEST_F(StoryManagerTest, DestroyingItDropsAPendingSwitchOn)
{
    Build();
    UI->ArState.SetValue(ARState::Scanning);
    // Half of the 100 ms delay, so the switch-on is still pending when the manager goes.
    Frames(0.05);
    Manager->Holder()->DestroyImmediate();
    // Runs well past the moment at which the switch would have been due.
    Frames(0.2);
    EXPECT_FALSE(ArOn());
    EXPECT_TRUE(OwnLines().empty());
}

TEST_F(StoryManagerTest, APendingSwitchOffStillSwitchesOffOnceItIsDestroyed)
{
    Build();
    UI->ArState.SetValue(ARState::Scanning);
    Frames(0.2);
    // Without AR on and the camera ready at this point, the checks at the end would hold even if
    // nothing had been switched off.
    ASSERT_TRUE(ArOn());
    ASSERT_TRUE(UI->CameraReady.Value());
    UI->ArState.SetValue(ARState::None);
    Frames(1.0);
    // One second into the delay. Unlike a pending switch-on, this one outlives the manager; if it
    // were dropped, AR and the camera would stay on with nothing left to switch them off.
    Manager->Holder()->DestroyImmediate();
    // Makes 1.99 s since leaving; the next two frames cross the 2000 ms.
    Frames(0.99);
    EXPECT_TRUE(ArOn()) << "not before its 2000 ms";
    Frames(0.02);
    EXPECT_FALSE(ArOn());
    EXPECT_FALSE(CameraManager->Enabled());
    EXPECT_FALSE(UI->CameraReady.Value()) << "the host still lives, so it is told";
    EXPECT_TRUE(OwnLines().empty());
}

TEST_F(StoryManagerTest, DevelopmentBuildsTraceTheModesAndBeatEveryFiveSeconds)
{
    // Set before Build, because the start-up line expected below is written in the first frame.
    Platform::BuildFlags::SetDevelopment(true);
    Build();
    EXPECT_TRUE(Log.Contains("[StoryManager][f1][t0.00] Start-up done: 3 stories. state[system=null uiArState=None cameraReady=False "
                             "session(enabled=False state=None) cameraMgr(enabled=False) frameSubs=1 setSystemDepth=0]"));
    UI->ArState.SetValue(ARState::Scanning);
    EXPECT_TRUE(Log.Contains("] SetSystem null -> ScannerSystem"));
    Log.Clear();
    // Forty frames of 0.125 s, a step that adds up to 5 s without rounding error. Build ran frame
    // 1, so the beat falls in frame 41 at t5.00. The first step already passes the 100 ms and
    // switches the camera on, and each frame is published after its step, so the beat in the
    // fortieth step has seen 39 camera frames.
    Frames(5.0, 0.125);
    std::vector<std::string> beats;
    for (const std::string& text : OwnLines()) {
        if (text.find("HEARTBEAT") != std::string::npos) {
            beats.push_back(text);
        }
    }
    // Exactly one beat may fall into the 5 s, and it has to exist before its text is read.
    ASSERT_EQ(beats.size(), 1U);
    // The pattern must match the whole line. Only the memory figure is left open, since it differs
    // from run to run.
    EXPECT_THAT(beats[0], testing::MatchesRegex(R"(\[StoryManager\]\[f41\]\[t5\.00\] HEARTBEAT camFramesLast5s=39 notTrackingReason=n/a )"
                                                R"(state\[system=ScannerSystem uiArState=Scanning cameraReady=True session\(enabled=True )"
                                                R"(state=None\) cameraMgr\(enabled=True\) frameSubs=0 setSystemDepth=0\] mem\[rss=.*MB\])"));
    EXPECT_TRUE(Log.Contains("] AR switched on (#1)"));

    // The flag is looked at again while running: 6 s hold both the switch-off and the time of
    // another beat, and neither may be logged.
    Platform::BuildFlags::SetDevelopment(false);
    Log.Clear();
    UI->ArState.SetValue(ARState::None);
    Frames(6.0, 0.125);
    EXPECT_TRUE(OwnLines().empty());
}

} // namespace
