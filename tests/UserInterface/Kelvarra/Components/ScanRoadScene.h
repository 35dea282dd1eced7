#pragma once

#include "AR/ARState.h"
#include "Elements/Overlay.h"
#include "AR/Story.h"
#include "Platform/AR/ARSession.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Core/ManualWorkerExecutor.h"
#include "Platform/Core/WorkerPool.h"
#include "Platform/Media/Camera.h"
#include "Platform/Media/FolderGallery.h"
#include "Platform/Media/Gallery.h"
#include "Platform/Media/GalleryPermission.h"
#include "Platform/Media/GpuReadback.h"
#include "Platform/Services/Folders.h"
#include "Platform/Services/MemoryPreferences.h"
#include "Platform/Services/Preferences.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Platform/UI/ClickEvent.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/LayoutDocument.h"
#include "Platform/UI/UIDocument.h"
#include "Platform/UI/UIFrameHook.h"
#include "Support/LogCapture.h"
#include "Support/WorkerThreads.h"
#include "UserInterface/Core/Component.h"
#include "UserInterface/Core/IRouter.h"
#include "UserInterface/Core/Router.h"
#include "UserInterface/Core/Slots.h"
#include "UserInterface/Core/UIBuilder.h"
#include "UserInterface/Kelvarra/Components/Header.h"
#include "UserInterface/Kelvarra/Components/KelvarraComponent.h"
#include "UserInterface/Kelvarra/Components/Navigation.h"
#include "UserInterface/Kelvarra/Components/Scan.h"
#include "UserInterface/Kelvarra/Components/SplashScreen.h"
#include "UserInterface/Kelvarra/Components/Story.h"
#include "UserInterface/Kelvarra/Components/TapToPlace.h"
#include "UserInterface/Kelvarra/KelvarraUserInterface.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ScanRoadTest {

using KelvarraAR::ARState;
using KelvarraUI::IUIBuilder;
using KelvarraUI::KelvarraRoutes;
using KelvarraUI::KelvarraUserInterface;
using Platform::UI::Element;

// What the stand-in pages did, in order: "Tutorial.OnSetup", ...
inline std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

// A page of a route whose real page is built elsewhere. The tutorial stand-in lets the next scan
// visit skip the tutorial, as the tutorial page does while it is shown.
template <KelvarraRoutes Route>
class StandIn : public KelvarraUI::KelvarraComponent {
public:
    explicit StandIn(const std::shared_ptr<IUIBuilder>& builder) : KelvarraComponent(builder)
    {
        static const auto layout = Platform::UI::LayoutDocument::Parse(
            "StandIn", R"(<Layout><Element name="StandInContent" style="flex-grow: 1"/></Layout>)");
        SetLayout(layout);
    }

protected:
    void OnSetup() override
    {
        Journal().push_back(Platform::EnumName(Route) + ".OnSetup");
        UI()->HeaderVisible.SetValue(false);
        UI()->NavigationVisible.SetValue(true);
        if constexpr (Route == KelvarraRoutes::Tutorial) {
            UI()->SkipTutorialOverride.SetValue(true);
        }
    }
};

// The shell of the main scene: header, page area, navigation bar.
class Shell : public KelvarraUI::Component {
public:
    explicit Shell(const std::shared_ptr<IUIBuilder>& builder) : Component(builder)
    {
        static const auto layout = Platform::UI::LayoutDocument::Parse("Shell",
            R"(<Layout><Element name="slot-header"/><Element name="slot-router" style="flex-grow: 1"/><Element name="slot-navigation"/></Layout>)");
        SetLayout(layout);
    }
};

inline std::shared_ptr<const KelvarraAR::Story> MakeStory(std::string displayName)
{
    auto story = std::make_shared<KelvarraAR::Story>();
    story->DisplayName = std::move(displayName);
    story->IdentifiableName = "Old Mill";
    return story;
}

// The app's host on a phone-sized document with the real layouts, the scan road's pages, the
// header and the navigation bar, stand-ins for the other pages, a main camera and a gallery in a
// temporary folder. The frames run on a manual clock; the AR side is played by the test, and the
// host's reaction to the AR states is wired as the shell wires it.
class ScanRoadScene : public Testing::LoopFixture {
protected:
    void SetUp() override
    {
        LoopFixture::SetUp();
        Journal().clear();
        // As the app's scenes do: the onboarding's steps dim the page through it.
        Overlay::Register();
        _previousPreferences = Platform::Preferences::Install(Preferences);
        _previousWorkers = Platform::WorkerPool::Install(Testing::WorkerThreads::InFrontOf(Workers));
        _previousNow = Platform::LocalTime::SetNowSource([] { return Platform::LocalTime { 2024, 5, 17, 10, 30, 0, 0 }; });
        _previousArState = Platform::ARSession::State();
        Platform::ARSession::SetState(Platform::ARSessionState::Ready);
        Platform::Folders::SetTemporaryCachePath(Folder.Path() / "cache");
        Gallery->SetPermission(Platform::GalleryPermission::Granted);
        _previousGallery = Platform::Gallery::Install(Gallery);
        auto camera = Platform::GameObject::Create("Main Camera")->AddComponent<Platform::Camera>();
        camera->IsMain = true;
    }
    void TearDown() override
    {
        if (!ErrorsExpected) {
            for (const auto& line : Log.Lines()) {
                EXPECT_EQ(line.Level, Platform::LogLevel::Info) << line.Text;
            }
        }
        _frameHook.reset();
        Builder.reset();
        Host.reset();
        Platform::GpuReadback::SetFailRequests(false);
        LoopFixture::TearDown();
        Platform::Gallery::Install(_previousGallery);
        Platform::Folders::SetTemporaryCachePath({});
        Platform::ARSession::SetState(_previousArState);
        Platform::LocalTime::SetNowSource(_previousNow);
        Platform::WorkerPool::Install(_previousWorkers);
        Platform::Preferences::Install(_previousPreferences);
    }

    // Builds the UI as the app's setup does and shows the splash page. The flags load now, so a
    // test stores the ones it needs first.
    void StartApp()
    {
        Host = KelvarraUserInterface::Create(Document);
        _frameHook = std::make_unique<Platform::UI::UIFrameHook>(Document);
        Builder = KelvarraUI::UIBuilder::Create(Host);
        Builder->CreateComponent<Shell>([](IUIBuilder& builder) {
            builder.AddChild<KelvarraUI::Header>()
                .InSlot(KelvarraUI::Slots::Header)
                .AddChild<KelvarraUI::Navigation>()
                .InSlot(KelvarraUI::Slots::Navigation)
                .Route<KelvarraUI::SplashScreen>(KelvarraRoutes::Splash)
                .Route<StandIn<KelvarraRoutes::Home>>(KelvarraRoutes::Home)
                .Route<KelvarraUI::Scan>(KelvarraRoutes::Scan)
                .Route<KelvarraUI::TapToPlace>(KelvarraRoutes::Scan_TapToPlace)
                .Route<KelvarraUI::Story>(KelvarraRoutes::Scan_Story)
                .Route<StandIn<KelvarraRoutes::About>>(KelvarraRoutes::About)
                .Route<StandIn<KelvarraRoutes::About_MoreInformation>>(KelvarraRoutes::About_MoreInformation)
                .Route<StandIn<KelvarraRoutes::About_PrivacyPolicy>>(KelvarraRoutes::About_PrivacyPolicy)
                .Route<StandIn<KelvarraRoutes::Tutorial>>(KelvarraRoutes::Tutorial);
        });
        Host->ArState.OnChanged.Subscribe([host = Host.get()](ARState state) {
            if (const auto route = host->ARStateToRoute.find(state); route != host->ARStateToRoute.end()) {
                host->Router()->Navigate(route->second);
            }
        });
        Builder->Build(Document->Root());
        Navigate(KelvarraRoutes::Splash);
    }

    void Navigate(KelvarraRoutes route) { Host->Router()->Navigate(route); }
    const std::vector<KelvarraUI::RouteKey>& History() const
    {
        return static_cast<const KelvarraUI::Router&>(*Host->Router()).History();
    }

    // Frames `secondsEach` apart, each followed by the worker jobs it started.
    void Frames(int count, double secondsEach = 0.05)
    {
        for (int i = 0; i < count; ++i) {
            StepAfter(secondsEach);
            Workers->RunAll();
        }
    }
    void FramesUntil(const std::function<bool()>& done, int limit = 40)
    {
        for (int i = 0; i < limit && !done(); ++i) {
            Frames(1);
        }
        ASSERT_TRUE(done()) << "did not happen within " << limit << " frames";
    }

    std::shared_ptr<Element> Find(std::string_view name) const { return Document->Root()->Q(name); }
    // The page of a route is shown when its node is in the document.
    bool Shows(std::string_view pageName) const { return Find(pageName) != nullptr; }

    // A press and release at the middle of the element, as a finger would; the document must have
    // been laid out. The test fails when something else takes the pointer there (the element is
    // covered, clipped or hidden).
    void Click(std::string_view name)
    {
        const auto element = Find(name);
        ASSERT_TRUE(element) << "no element " << name;
        const auto bounds = element->WorldBound();
        ASSERT_GT(bounds.Width, 0.0f) << name << " is not laid out";
        const Platform::UI::Vector2 middle { bounds.X + bounds.Width / 2, bounds.Y + bounds.Height / 2 };
        const auto picked = Document->Pick(middle);
        ASSERT_TRUE(picked && element->Contains(*picked))
            << name << " is not what the pointer hits; it hits " << (picked ? picked->Name() : std::string("nothing"));
        Document->SendPointerDown(0, middle);
        Document->SendPointerUp(0, middle);
    }

    // The AR side's part of the road: a recognised plaque, then a placed object.
    void PlaqueFound()
    {
        Host->CurrentStory.SetValue(MakeStory("The Old Mill"));
        Host->ArState.SetValue(ARState::Placing);
    }
    void ObjectPlaced() { Host->ArState.SetValue(ARState::Manipulating); }

    // From the splash page to a scan visit that scans: the onboarding closed and the tutorial done.
    void ReachScanning()
    {
        Preferences->SetInt("HasVisitedScanPage", 1);
        Preferences->SetInt("SkipTutorial", 1);
        StartApp();
        Frames(1);
        Navigate(KelvarraRoutes::Scan);
        Frames(1);
    }

    Testing::LogCapture Log;
    // Otherwise a warning or error line fails the test.
    bool ErrorsExpected { false };
    Testing::TemporaryFolder Folder;
    std::shared_ptr<Platform::MemoryPreferences> Preferences { std::make_shared<Platform::MemoryPreferences>() };
    std::shared_ptr<Platform::ManualWorkerExecutor> Workers { std::make_shared<Platform::ManualWorkerExecutor>() };
    std::shared_ptr<Platform::FolderGallery> Gallery { std::make_shared<Platform::FolderGallery>(Folder.Path() / "gallery") };
    std::shared_ptr<Platform::UI::UIDocument> Document { Platform::UI::UIDocument::Create({ 1080, 2340 }) };
    std::shared_ptr<KelvarraUserInterface> Host;
    std::shared_ptr<KelvarraUI::UIBuilder> Builder;

private:
    std::unique_ptr<Platform::UI::UIFrameHook> _frameHook;
    std::shared_ptr<Platform::IPreferences> _previousPreferences;
    std::shared_ptr<Platform::IWorkerExecutor> _previousWorkers;
    Platform::LocalTime::NowSource _previousNow;
    Platform::ARSessionState _previousArState { Platform::ARSessionState::None };
    std::shared_ptr<Platform::IGallery> _previousGallery;
};

} // namespace ScanRoadTest
