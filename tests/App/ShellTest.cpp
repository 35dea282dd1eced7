// The app's shell and route table: the order of start-up in the main scene, the AR states that
// move the user along the scan road, and the history at start-up.
#include "AR/ARState.h"
#include "AR/Story.h"
#include "Platform/AR/ARSession.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Core/ManualWorkerExecutor.h"
#include "Platform/Core/WorkerPool.h"
#include "Platform/Media/Camera.h"
#include "Platform/Media/FolderGallery.h"
#include "Platform/Media/Gallery.h"
#include "Platform/Services/Folders.h"
#include "Platform/Services/MemoryPreferences.h"
#include "Platform/Services/Preferences.h"
#include "Platform/Services/SceneLoader.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Platform/Simulator/PlaqueLibrary.h"
#include "Platform/Simulator/SimulatedDevice.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/UIDocument.h"
#include "Platform/UI/UIDocumentComponent.h"
#include "Platform/UI/UIFrameHook.h"
#include "Support/LogCapture.h"
#include "Support/WorkerThreads.h"
#include "UserInterface/Core/Router.h"
#include "UserInterface/Core/UIBuilder.h"
#include "UserInterface/Core/UIManager.h"
#include "UserInterface/Kelvarra/KelvarraUserInterface.h"
#include "UserInterface/Kelvarra/TutorialPage.h"
#include "VideoCache.h"
#include "app/MainScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using KelvarraAR::ARState;
using KelvarraUI::KelvarraRoutes;
using KelvarraUI::KelvarraUserInterface;
using testing::ElementsAre;

// The lines of the log that begin with the prefix, without it, in order.
std::vector<std::string> LinesAfter(const Testing::LogCapture& log, const std::string& prefix)
{
    std::vector<std::string> lines;
    for (const std::string& text : log.Texts()) {
        if (text.starts_with(prefix)) {
            lines.push_back(text.substr(prefix.size()));
        }
    }
    return lines;
}

// What the app's shell needs around it: preferences in memory with the onboarding and tutorial
// done, a gallery in a temporary folder, worker jobs run by hand, AR available.
class ShellFixture : public Testing::LoopFixture {
protected:
    // The Install calls hand back the object they replace, and SetUp keeps it. These slots are
    // shared by the whole process, so without the kept pointers a later test would run against
    // this fixture's objects.
    void SetUp() override
    {
        LoopFixture::SetUp();
        Preferences->SetInt("HasVisitedScanPage", 1);
        Preferences->SetInt("SkipTutorial", 1);
        _previousPreferences = Platform::Preferences::Install(Preferences);
        // The hand-run executor goes in behind the wrapper, and the fixture keeps its own pointer
        // to it. Jobs therefore wait in Workers until a test, or TearDown, calls RunAll.
        _previousWorkers = Platform::WorkerPool::Install(Testing::WorkerThreads::InFrontOf(Workers));
        auto gallery = std::make_shared<Platform::FolderGallery>(Folder.Path() / "gallery");
        gallery->SetPermission(Platform::GalleryPermission::Granted);
        _previousGallery = Platform::Gallery::Install(gallery);
        Platform::Folders::SetTemporaryCachePath(Folder.Path() / "cache");
        // The state is read before it is overwritten, since TearDown puts this value back.
        _previousArState = Platform::ARSession::State();
        Platform::ARSession::SetState(Platform::ARSessionState::Ready);
    }
    void TearDown() override
    {
        // The loop goes first and the left-over jobs run next, while the temporary preferences,
        // gallery and cache path are still in place. Restoring those first would let a late job
        // reach the previous ones.
        LoopFixture::TearDown();
        Workers->RunAll();
        Platform::ARSession::SetState(_previousArState);
        // SetUp never touches this switch. It is turned on here whatever the tested code left it
        // at, so the next test starts with the session enabled.
        Platform::ARSession::SetEnabled(true);
        Platform::Folders::SetTemporaryCachePath({});
        // The three services go back in the reverse of the order in which they were installed.
        Platform::Gallery::Install(_previousGallery);
        Platform::WorkerPool::Install(_previousWorkers);
        Platform::Preferences::Install(_previousPreferences);
    }

    Testing::LogCapture Log;
    // The gallery and cache paths lie below this folder. As a member it is destroyed after
    // TearDown, so the jobs run there still find it.
    Testing::TemporaryFolder Folder;
    std::shared_ptr<Platform::MemoryPreferences> Preferences { std::make_shared<Platform::MemoryPreferences>() };
    std::shared_ptr<Platform::ManualWorkerExecutor> Workers { std::make_shared<Platform::ManualWorkerExecutor>() };

private:
    std::shared_ptr<Platform::IPreferences> _previousPreferences;
    std::shared_ptr<Platform::IWorkerExecutor> _previousWorkers;
    std::shared_ptr<Platform::IGallery> _previousGallery;
    Platform::ARSessionState _previousArState { Platform::ARSessionState::None };
};

// The main scene as the app builds it, on the phone, with the video cache that the loading scene
// leaves behind (its videos prepared).
class MainSceneStartUp : public ShellFixture {
protected:
    // The cache is made in an earlier step than the scene, so it exists with its videos prepared
    // when Build runs. Build has run by the time SetUp returns: the test finds the host before it
    // steps a frame.
    void SetUp() override
    {
        ShellFixture::SetUp();
        Device = Platform::SimulatedDevice::Create({}, {}, 7);
        Device->Start();
        Loop().AddTogether([] {
            const auto cache = Platform::GameObject::Create("VideoCache")->AddComponent<VideoCache>();
            for (const auto& page : KelvarraUI::TutorialPage::LoadAll()) {
                cache->PrepareVideo(page->VideoSequence);
            }
        });
        Loop().AddTogether([this] { Kelvarra::MainScene::Build(Device, Plaques()); });
    }

    static const Platform::PlaqueLibrary& Plaques()
    {
        // Loaded on the first call and kept until the program ends, so the reference passed to
        // Build stays valid after SetUp has returned.
        static const Platform::PlaqueLibrary library = Platform::PlaqueLibrary::Load();
        return library;
    }
    static std::shared_ptr<KelvarraUserInterface> Host()
    {
        // The cast gives null when the manager holds no interface or one of another type, which is
        // why the test asserts on Host() first. Call it only after SetUp has built the scene.
        return std::dynamic_pointer_cast<KelvarraUserInterface>(UIManager::Instance()->UserInterface());
    }

    std::shared_ptr<Platform::SimulatedDevice> Device;
};

TEST_F(MainSceneStartUp, TheHostIsMadeAtCreationAndSetUpOnTheFirstFrame)
{
    ASSERT_TRUE(Host()) << "the entry object makes the app's host when it is created";
    EXPECT_TRUE(LinesAfter(Log, "Setting up Component ").empty()) << "nothing is built before the first frame";

    // One frame with no time passed has to be enough for the whole setup; nothing here may depend
    // on the clock.
    StepAfter(0.0);

    // The shell's children first (inside the shell's constructor), then the shell, then the pages.
    EXPECT_THAT(LinesAfter(Log, "Setting up Component "),
        ElementsAre("Header", "Navigation", "App", "SplashScreen", "Home", "Scan", "TapToPlace", "Story", "About", "MoreInformation",
            "PrivacyPolicy", "Tutorial"));
    // Twelve components are set up but four are dirtied: the shell, its two children and the page
    // on show. The other eight pages exist without having been built.
    EXPECT_THAT(LinesAfter(Log, "Dirtied by "), ElementsAre("App", "Header", "Navigation", "SplashScreen"));
    // Every page, the tutorial's videos included, exists before the first one is shown.
    const auto texts = Log.Texts();
    // Both searches run over the one copy of the log in texts, so comparing the iterators compares
    // positions in the log, and the earlier line has the smaller one.
    const auto tutorial = std::find(texts.begin(), texts.end(), "Setting up Component Tutorial");
    const auto splash = std::find(texts.begin(), texts.end(), "[Rebuilding] last: , new: KelvarraUI.SplashScreen");
    EXPECT_LT(tutorial, splash);

    const auto host = Host();
    EXPECT_EQ(host->CurrentRoute.Value(), KelvarraRoutes::Splash);
    // History() is read through a const reference to the concrete router, so the test can look at
    // the entries but not change them.
    const auto& router = static_cast<const KelvarraUI::Router&>(*host->Router());
    EXPECT_EQ(router.History(), (std::vector<KelvarraUI::RouteKey> { KelvarraRoutes::Splash }));
    const auto document = UIManager::Instance()->GetComponent<Platform::UI::UIDocumentComponent>()->Document();
    const auto pageArea = document->Root()->Q("slot-router");
    ASSERT_TRUE(pageArea);
    // The search starts at the page area and not at the root, so an element of the same name
    // elsewhere in the shell would not satisfy it.
    EXPECT_TRUE(pageArea->Q("BG")) << "the splash page is in the shell's page area";
    EXPECT_TRUE(document->Root()->Q("slot-header")->Q("BackButton"));
    EXPECT_TRUE(document->Root()->Q("slot-navigation")->Q("HomeButton"));
}

// The app's host with its real setup on a phone-sized document, without the AR side: the test
// writes the AR states as the AR side would.
class Routes : public ShellFixture {
protected:
    // The main camera is there before the host is created, and the hook and builder before Setup
    // runs. The closing step gives the splash page a frame, so a test can click it at once; Click
    // refuses an element without a width.
    void SetUp() override
    {
        ShellFixture::SetUp();
        auto camera = Platform::GameObject::Create("AR Camera")->AddComponent<Platform::Camera>();
        camera->IsMain = true;
        Host = KelvarraUserInterface::Create(Document);
        _frameHook = std::make_unique<Platform::UI::UIFrameHook>(Document);
        Builder = KelvarraUI::UIBuilder::Create(Host);
        Host->Setup(*Builder);
        StepAfter(0.05);
    }
    void TearDown() override
    {
        // Released in the order hook, builder, host, while the loop still exists. The document is
        // a member and outlives all three.
        _frameHook.reset();
        Builder.reset();
        Host.reset();
        ShellFixture::TearDown();
    }

    const std::vector<KelvarraUI::RouteKey>& History() const
    {
        // The reference leads into the router's own list, so it shows later entries too. A test
        // that compares before and after must copy what it needs, as the entries count does below.
        return static_cast<const KelvarraUI::Router&>(*Host->Router()).History();
    }
    KelvarraRoutes Route() const { return Host->CurrentRoute.Value(); }
    void Frame()
    {
        // The step comes first, so jobs that it queues are run before Frame returns.
        StepAfter(0.05);
        Workers->RunAll();
    }
    void Click(std::string_view name)
    {
        // A failed ASSERT leaves Click but not the test that called it, so the test goes on to its
        // own route check.
        const auto element = Document->Root()->Q(name);
        ASSERT_TRUE(element) << name;
        const auto bound = element->WorldBound();
        ASSERT_GT(bound.Width, 0.0f) << name << " is not shown";
        // An element that fills the 1080 by 2340 document from its corner is pressed at 540, 1170.
        const Platform::UI::Vector2 middle { bound.X + bound.Width / 2, bound.Y + bound.Height / 2 };
        // Only what the pointer really hits there counts as clicked.
        const auto picked = Document->Pick(middle);
        // The hit may be a child of the named element, such as a label on a button, so Contains is
        // asked instead of comparing the two.
        ASSERT_TRUE(picked && element->Contains(*picked))
            << name << " is not what the pointer hits; it hits " << (picked ? picked->Name() : std::string("nothing"));
        // Down and up use the same pointer and the same point, so together they make a click. The
        // frame after them lets the page react before the caller checks.
        Document->SendPointerDown(0, middle);
        Document->SendPointerUp(0, middle);
        Frame();
    }
    void PlaqueFound()
    {
        // The two names differ, so the page name check can tell which one is shown.
        auto story = std::make_shared<KelvarraAR::Story>();
        story->DisplayName = "The Old Mill";
        story->IdentifiableName = "Old Mill";
        // The story must be set before the state. Setting Placing changes the route at once, and
        // the page's title is expected to be the story's name before another frame runs.
        Host->CurrentStory.SetValue(story);
        Host->ArState.SetValue(ARState::Placing);
    }

    std::shared_ptr<Platform::UI::UIDocument> Document { Platform::UI::UIDocument::Create({ 1080, 2340 }) };
    std::shared_ptr<KelvarraUserInterface> Host;
    std::shared_ptr<KelvarraUI::UIBuilder> Builder;

private:
    std::unique_ptr<Platform::UI::UIFrameHook> _frameHook;
};

TEST_F(Routes, TheScanRoadFollowsTheArStatesWithAHistoryEntryEach)
{
    Click("BG");
    ASSERT_EQ(Route(), KelvarraRoutes::Scan);
    EXPECT_EQ(Host->ArState.Value(), ARState::Scanning) << "the scan page starts scanning";

    PlaqueFound();
    // No frame lies between the state and this check: the route follows the state within SetValue
    // itself. The Frame() calls in between only give the new page its turn.
    EXPECT_EQ(Route(), KelvarraRoutes::Scan_TapToPlace);
    EXPECT_EQ(Host->PageName.Value(), "The Old Mill");
    Frame();
    Host->ArState.SetValue(ARState::Manipulating);
    EXPECT_EQ(Route(), KelvarraRoutes::Scan_Story);
    Frame();
    EXPECT_EQ(History(), (std::vector<KelvarraUI::RouteKey> { KelvarraRoutes::Splash, KelvarraRoutes::Scan,
                             KelvarraRoutes::Scan_TapToPlace, KelvarraRoutes::Scan_Story }));

    // Back from the story page to the tap-to-place page, which sends the user on to scanning.
    Click("BackButton");
    // The detour through tap-to-place is over within the one frame that Click runs, so that route
    // is never seen here.
    EXPECT_EQ(Route(), KelvarraRoutes::Scan);
    EXPECT_EQ(Host->ArState.Value(), ARState::Scanning);
}

TEST_F(Routes, ScanningAndNoneNeverChangeTheRoute)
{
    struct Case {
        KelvarraRoutes From;
        ARState State;
    };
    const Case cases[] = {
        { KelvarraRoutes::Home, ARState::Scanning },
        { KelvarraRoutes::About, ARState::Scanning },
        { KelvarraRoutes::Scan, ARState::None },
        { KelvarraRoutes::Scan_Story, ARState::None },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Platform::EnumName(c.From) + " " + Platform::EnumName(c.State));
        Host->Router()->Navigate(c.From);
        Frame();
        // The route is read back instead of taken from c.From, since a page may send the user on
        // when it opens. The count is taken here too, because Navigate may have added an entry and
        // the cases share one host.
        const KelvarraRoutes before = Route();
        const std::size_t entries = History().size();
        // The opposite value goes in first, so the second write is a real change whatever state
        // the page left. For Home with Scanning the writes are None, then Scanning; both must
        // leave route and history alone.
        Host->ArState.SetValue(c.State == ARState::None ? ARState::Scanning : ARState::None);
        Host->ArState.SetValue(c.State);
        EXPECT_EQ(Route(), before);
        EXPECT_EQ(History().size(), entries);
    }
}

TEST_F(Routes, AtStartUpTheHistoryHoldsOnlySplashAndTheFirstPageCannotBeLeftWithBack)
{
    EXPECT_EQ(History(), (std::vector<KelvarraUI::RouteKey> { KelvarraRoutes::Splash }));
    Click("BG");
    ASSERT_EQ(Route(), KelvarraRoutes::Scan);
    // Splash is the entry before Scan, yet going back must not return to it.
    Host->Router()->Back();
    EXPECT_EQ(Route(), KelvarraRoutes::Scan);
}

} // namespace
