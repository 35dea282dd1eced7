/*
 * Starts the app's user interface for page tests, with preferences, the URL opener and the clock
 * under the test's control. SetUp installs the replacements, creates the host, registers a page
 * for each route and builds the tree into Document. Tests then navigate, click and look at the
 * elements, the page last shown, the stored preferences or the recorded URLs. TearDown releases
 * the UI before it puts the previous services back, so the UI never outlives the objects it was
 * started with.
 */
#pragma once

#include "Platform/Core/GameObject.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Core/MainThread.h"
#include "Platform/Services/MemoryPreferences.h"
#include "Platform/Services/Preferences.h"
#include "Platform/Services/UrlOpener.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/LayoutDocument.h"
#include "Platform/UI/UIDocument.h"
#include "UserInterface/Core/IRouter.h"
#include "UserInterface/Core/UIBuilder.h"
#include "UserInterface/Kelvarra/Components/About.h"
#include "UserInterface/Kelvarra/Components/Home.h"
#include "UserInterface/Kelvarra/Components/KelvarraComponent.h"
#include "UserInterface/Kelvarra/Components/MoreInformation.h"
#include "UserInterface/Kelvarra/Components/PrivacyPolicy.h"
#include "UserInterface/Kelvarra/Components/Tutorial.h"
#include "UserInterface/Kelvarra/KelvarraUserInterface.h"
#include "UserInterface/Kelvarra/TutorialPage.h"
#include "VideoCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace PagesTest {

using KelvarraUI::IUIBuilder;
using KelvarraUI::KelvarraRoutes;

// A page of a route that is not built here: an empty layout.
template <KelvarraRoutes Route>
class StandIn : public KelvarraUI::KelvarraComponent {
public:
    explicit StandIn(const std::shared_ptr<IUIBuilder>& builder) : KelvarraComponent(builder)
    {
        // Parsed once for each Route the template is used with, and shared by later instances.
        static const auto layout = Platform::UI::LayoutDocument::Parse("StandIn", "<Layout/>");
        SetLayout(layout);
    }
};

// The shell's slots; the page area fills the panel.
class Shell : public KelvarraUI::Component {
public:
    explicit Shell(const std::shared_ptr<IUIBuilder>& builder) : Component(builder)
    {
        // With no header or navigation component added to their slots, the growing router slot
        // gets the whole height.
        static const auto layout = Platform::UI::LayoutDocument::Parse("Shell", R"(<Layout style="flex-grow: 1">
            <Element name="slot-header"/>
            <Element name="slot-router" style="flex-grow: 1"/>
            <Element name="slot-navigation"/>
        </Layout>)");
        SetLayout(layout);
    }
};

// The app's host on a 1080 x 1920 panel with the real pages of this group and stand-ins for the
// others, all declared at once as at start-up, on a manual clock. The splash route is shown.
class PagesFixture : public Testing::LoopFixture {
protected:
    void SetUp() override
    {
        LoopFixture::SetUp();
        // Installed before the host is created, so that the UI works on Store from its start. The
        // previous object is kept for TearDown.
        _previousPreferences = Platform::Preferences::Install(Store);
        // Records URLs in place of opening them. The lambda holds this fixture's pointer, so it
        // must be replaced again before the fixture is destroyed.
        _previousOpener = Platform::UrlOpener::Install([this](const std::string& url) { Opened.push_back(url); });
        // Asked here and not in a constructor, where a derived fixture's override would not yet be
        // called.
        if (WithVideoCache()) {
            Platform::FrameLoop::Instance().AddTogether(
                [&] { Cache = Platform::GameObject::Create("VideoCache")->AddComponent<VideoCache>(); });
            // What the loading screen does before the main scene starts.
            for (const auto& page : KelvarraUI::TutorialPage::LoadAll()) {
                Cache->PrepareVideo(page->VideoSequence);
            }
        }
        Host = KelvarraUI::KelvarraUserInterface::Create(Document);
        Builder = KelvarraUI::UIBuilder::Create(Host);
        Builder->CreateComponent<Shell>([](IUIBuilder& builder) {
            builder.Route<StandIn<KelvarraRoutes::Splash>>(KelvarraRoutes::Splash)
                .Route<KelvarraUI::Home>(KelvarraRoutes::Home)
                .Route<StandIn<KelvarraRoutes::Scan>>(KelvarraRoutes::Scan)
                .Route<StandIn<KelvarraRoutes::Scan_TapToPlace>>(KelvarraRoutes::Scan_TapToPlace)
                .Route<StandIn<KelvarraRoutes::Scan_Story>>(KelvarraRoutes::Scan_Story)
                .Route<KelvarraUI::About>(KelvarraRoutes::About)
                .Route<KelvarraUI::MoreInformation>(KelvarraRoutes::About_MoreInformation)
                .Route<KelvarraUI::PrivacyPolicy>(KelvarraRoutes::About_PrivacyPolicy)
                .Route<KelvarraUI::Tutorial>(KelvarraRoutes::Tutorial);
        });
        // Subscribed before the first Navigate, so that Shown already knows the splash page.
        _routeSubscription = Host->Router()->OnRouteChanged().Subscribe(
            [this](KelvarraUI::IRouter&, const KelvarraUI::RouteEventArgs& e) { _shown = e.Component; });
        Builder->Build(Document->Root());
        Navigate(KelvarraRoutes::Splash);
    }

    void TearDown() override
    {
        // Goes first, as the handler writes to _shown. Then _shown is dropped, because it shares
        // ownership of a page and would keep that alive past the builder and the host.
        _routeSubscription.Unsubscribe();
        _shown.reset();
        Builder.reset();
        Host.reset();
        Cache.reset();
        Platform::UrlOpener::Install(_previousOpener);
        Platform::Preferences::Install(_previousPreferences);
        Platform::MainThread::Drain();
        LoopFixture::TearDown();
    }

    // Override to return true when the pages under test need tutorial videos; otherwise Cache
    // stays null.
    virtual bool WithVideoCache() const { return false; }

    void Navigate(KelvarraRoutes route) { Host->Router()->Navigate(route); }

    // The page of the last route change.
    template <typename T>
    std::shared_ptr<T> Shown() const
    {
        // Null when the page last shown is of another type, so the cast doubles as a check of
        // which page is open.
        return std::dynamic_pointer_cast<T>(_shown);
    }

    // Gives null when no element has the name; Click turns that into a test failure.
    std::shared_ptr<Platform::UI::Element> Find(std::string_view name) const { return Document->Root()->Q(name); }
    template <typename T>
    std::shared_ptr<T> Find(std::string_view name) const
    {
        return Document->Root()->Q<T>(name);
    }

    // A press and release at the middle of the element, as a finger would: it reaches whatever
    // the layout shows on top there, and the test fails when that is not the element.
    void Click(const std::shared_ptr<Platform::UI::Element>& element)
    {
        // A failed ASSERT returns from Click but does not stop the calling test, which goes on
        // without the press.
        ASSERT_TRUE(element);
        const Platform::UI::Vector2 point = Middle(element);
        const auto picked = Document->Pick(point);
        // A descendant counts as a hit too, such as a label lying on top of the button that
        // contains it.
        ASSERT_TRUE(picked && element->Contains(*picked))
            << element->Name() << " is not what the pointer hits; it hits " << (picked ? picked->Name() : std::string("nothing"));
        Document->SendPointerDown(1, point);
        Document->SendPointerUp(1, point);
    }
    void Click(std::string_view name) { Click(Find(name)); }

    Platform::UI::Vector2 Middle(const std::shared_ptr<Platform::UI::Element>& element)
    {
        // Brings the bounds up to date first, so Click works right after Navigate with no frame in
        // between. Bounds at x = 40 with a width of 200 give x = 140. The element must not be
        // null.
        Document->UpdateLayout();
        const auto bound = element->WorldBound();
        return { bound.X + bound.Width / 2, bound.Y + bound.Height / 2 };
    }

    // Reads the stored value and not the host's. The default of -1 makes a key that was never
    // written count as false, just like a stored 0.
    bool StoredSkipTutorial() const { return Store->GetInt("SkipTutorial", -1) == 1; }

    // Exists from construction, so a derived SetUp can store flags before it calls this class's
    // SetUp.
    std::shared_ptr<Platform::MemoryPreferences> Store { std::make_shared<Platform::MemoryPreferences>() };
    std::shared_ptr<Platform::UI::UIDocument> Document { Platform::UI::UIDocument::Create({ 1080, 1920 }) };
    std::shared_ptr<KelvarraUI::KelvarraUserInterface> Host;
    std::shared_ptr<KelvarraUI::UIBuilder> Builder;
    std::shared_ptr<VideoCache> Cache;
    // The URLs passed to the opener, in the order of the calls.
    std::vector<std::string> Opened;

private:
    std::shared_ptr<Platform::IPreferences> _previousPreferences;
    Platform::UrlOpener::Opener _previousOpener;
    Platform::EventSubscription _routeSubscription;
    // Set by the route subscription; keeps the page alive while a test looks at it.
    std::shared_ptr<KelvarraUI::IComponent> _shown;
};

} // namespace PagesTest
