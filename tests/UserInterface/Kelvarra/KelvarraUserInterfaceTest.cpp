/*
 * Checks the app's user interface host: what a route change writes, in which order listeners hear
 * it, and how the stored flags are loaded and saved. Small test pages, one class per route, note
 * their mounting in a shared journal, and signal listeners write to the same journal, so a single
 * comparison proves the order of events. Preferences are replaced by a store in memory before any
 * host is created, because a host loads its flags during construction.
 */
#include "AR/Story.h"
#include "Platform/Core/MainThread.h"
#include "Platform/Services/MemoryPreferences.h"
#include "Platform/Services/Preferences.h"
#include "Platform/UI/LayoutDocument.h"
#include "Platform/UI/UIDocument.h"
#include "UserInterface/Core/IRouter.h"
#include "UserInterface/Core/UIBuilder.h"
#include "UserInterface/Core/UserInterface.h"
#include "UserInterface/Kelvarra/Components/KelvarraComponent.h"
#include "UserInterface/Kelvarra/KelvarraUserInterface.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace KelvarraTest {
namespace {

using KelvarraAR::ARState;
using KelvarraUI::IUIBuilder;
using KelvarraUI::KelvarraRoutes;
using KelvarraUI::KelvarraUserInterface;

// Shared by all pages and listeners and kept for the whole run, so a test clears it just before
// the step whose events it compares.
std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

std::shared_ptr<const Platform::UI::LayoutDocument> PageLayout()
{
    // Parsed on the first call and shared by the page classes.
    static const auto layout = Platform::UI::LayoutDocument::Parse("Page", R"(<Layout><Element name="Content"/></Layout>)");
    return layout;
}

// One page class per route, so that each route's mount can be told apart and given a hook.
template <KelvarraRoutes Route>
class Page : public KelvarraUI::KelvarraComponent {
public:
    explicit Page(const std::shared_ptr<IUIBuilder>& builder) : KelvarraComponent(builder) { SetLayout(PageLayout()); }

    void OnSetup() override
    {
        // Noted before the hook runs, so whatever the hook causes comes later in the journal.
        Journal().push_back(Platform::EnumName(Route) + ".OnSetup");
        if (OnMount) {
            OnMount(*this);
        }
    }

    using KelvarraComponent::UI;

    // Each route's class has its own hook. It is static and outlives the test, so a test that sets
    // one relies on the fixture's destructor to clear it.
    static inline std::function<void(Page&)> OnMount;
};

class Shell : public KelvarraUI::Component {
public:
    explicit Shell(const std::shared_ptr<IUIBuilder>& builder) : Component(builder)
    {
        static const auto layout = Platform::UI::LayoutDocument::Parse("Shell", R"(<Layout><Element name="slot-router"/></Layout>)");
        SetLayout(layout);
    }
};

// A host that is not the app's.
class OtherHost : public KelvarraUI::UserInterface {
public:
    static std::shared_ptr<OtherHost> Create(std::shared_ptr<Platform::UI::UIDocument> document)
    {
        // The constructor is protected, which std::make_shared could not call, so the object is
        // created with new in here.
        return std::shared_ptr<OtherHost>(new OtherHost(std::move(document)));
    }

protected:
    explicit OtherHost(std::shared_ptr<Platform::UI::UIDocument> document) : UserInterface(std::move(document)) { }
};

std::shared_ptr<const KelvarraAR::Story> MakeStory(std::string displayName)
{
    auto story = std::make_shared<KelvarraAR::Story>();
    // The display name is what the story routes use as their page title.
    story->DisplayName = std::move(displayName);
    return story;
}

class PreferencesFixture : public testing::Test {
protected:
    // Members are initialised in the order of their declaration, so Store exists by the time it is
    // installed although the list names just _previous. Moving _previous above Store would break
    // this.
    PreferencesFixture() : _previous(Platform::Preferences::Install(Store)) { }
    ~PreferencesFixture() override { Platform::Preferences::Install(_previous); }

    std::shared_ptr<Platform::MemoryPreferences> Store { std::make_shared<Platform::MemoryPreferences>() };

private:
    std::shared_ptr<Platform::IPreferences> _previous;
};

// A host of its own, for the flags and the host check.
class KelvarraHostTest : public PreferencesFixture { };

// The app's host with a shell and the nine routes declared and built, nothing navigated yet.
class KelvarraUserInterfaceTest : public PreferencesFixture {
protected:
    KelvarraUserInterfaceTest()
    {
        Journal().clear();
        // The routes are declared in the callback and the shell is built afterwards. No page is
        // mounted until a test navigates.
        Builder->CreateComponent<Shell>([](IUIBuilder& builder) {
            builder.Route<Page<KelvarraRoutes::Splash>>(KelvarraRoutes::Splash)
                .Route<Page<KelvarraRoutes::Home>>(KelvarraRoutes::Home)
                .Route<Page<KelvarraRoutes::Scan>>(KelvarraRoutes::Scan)
                .Route<Page<KelvarraRoutes::Scan_TapToPlace>>(KelvarraRoutes::Scan_TapToPlace)
                .Route<Page<KelvarraRoutes::Scan_Story>>(KelvarraRoutes::Scan_Story)
                .Route<Page<KelvarraRoutes::About>>(KelvarraRoutes::About)
                .Route<Page<KelvarraRoutes::About_MoreInformation>>(KelvarraRoutes::About_MoreInformation)
                .Route<Page<KelvarraRoutes::About_PrivacyPolicy>>(KelvarraRoutes::About_PrivacyPolicy)
                .Route<Page<KelvarraRoutes::Tutorial>>(KelvarraRoutes::Tutorial);
        });
        Builder->Build(Document->Root());
    }
    ~KelvarraUserInterfaceTest() override
    {
        // Clears the hooks that tests set, which would otherwise run in the next test that mounts
        // these pages.
        Page<KelvarraRoutes::Home>::OnMount = nullptr;
        Page<KelvarraRoutes::Scan_Story>::OnMount = nullptr;
        // Runs in the destructor's body, while document, host and builder still exist for any
        // queued work that uses them.
        Platform::MainThread::Drain();
    }

    void Navigate(KelvarraRoutes route) { Host->Router()->Navigate(route); }

    // The order of these three matters: the host needs the document and the builder needs the
    // host. All are ready before the constructor's body uses them.
    std::shared_ptr<Platform::UI::UIDocument> Document { Platform::UI::UIDocument::Create({ 1080, 1920 }) };
    std::shared_ptr<KelvarraUserInterface> Host { KelvarraUserInterface::Create(Document) };
    std::shared_ptr<KelvarraUI::UIBuilder> Builder { KelvarraUI::UIBuilder::Create(Host) };
};

TEST_F(KelvarraUserInterfaceTest, EveryRouteBringsTheRouteStateUpToDate)
{
    // The title is the route's own name except on the two routes that show the story's. The scan
    // routes keep the AR state and the others reset it to None. The override lasts on Scan and
    // Tutorial.
    struct Case {
        KelvarraRoutes Route;
        std::string PageName;
        ARState ArState;
        bool Override;
    };
    // From ArState Scanning and the override set, as the scan road leaves them.
    const Case cases[] = {
        { KelvarraRoutes::Splash, "Splash", ARState::None, false },
        { KelvarraRoutes::Home, "Home", ARState::None, false },
        { KelvarraRoutes::Scan, "Scan", ARState::Scanning, true },
        { KelvarraRoutes::Scan_TapToPlace, "The Old Mill", ARState::Scanning, false },
        { KelvarraRoutes::Scan_Story, "The Old Mill", ARState::Scanning, false },
        { KelvarraRoutes::About, "About", ARState::None, false },
        { KelvarraRoutes::About_MoreInformation, "About_MoreInformation", ARState::None, false },
        { KelvarraRoutes::About_PrivacyPolicy, "About_PrivacyPolicy", ARState::None, false },
        { KelvarraRoutes::Tutorial, "Tutorial", ARState::None, true },
    };
    Host->CurrentStory.SetValue(MakeStory("The Old Mill"));
    for (const Case& c : cases) {
        SCOPED_TRACE(Platform::EnumName(c.Route));
        // Set anew for each case, since the previous route may have cleared them: after Splash the
        // state is None and the override false. The title "before" matches no expected one, so a
        // write that did not happen shows up.
        Host->PageName.SetValue("before");
        Host->ArState.SetValue(ARState::Scanning);
        Host->SkipTutorialOverride.SetValue(true);
        Journal().clear();

        Navigate(c.Route);
        EXPECT_EQ(Host->CurrentRoute.Value(), c.Route);
        EXPECT_EQ(Host->PageName.Value(), c.PageName);
        EXPECT_EQ(Host->ArState.Value(), c.ArState);
        EXPECT_EQ(Host->SkipTutorialOverride.Value(), c.Override);
        // The skip flag is not stored in this test, so the override alone decides.
        EXPECT_EQ(Host->ShouldShowTutorial.Value(), !c.Override);
        EXPECT_EQ(Journal(), (std::vector<std::string> { Platform::EnumName(c.Route) + ".OnSetup" }));
    }
}

TEST_F(KelvarraUserInterfaceTest, TheWritesAreHeardBeforeThePageIsSwappedAndThePageMayRetitleItself)
{
    Navigate(KelvarraRoutes::Scan);
    // Set after the navigation, so that the reset to None on the way to Home is a real change and
    // is heard.
    Host->ArState.SetValue(ARState::Scanning);
    Journal().clear();
    Host->PageName.OnChanged.Subscribe([](const std::string& name) { Journal().push_back("PageName=" + name); });
    Host->ArState.OnChanged.Subscribe([](ARState state) { Journal().push_back("ArState=" + Platform::EnumName(state)); });
    Host->CurrentRoute.OnChanged.Subscribe([](KelvarraRoutes route) { Journal().push_back("CurrentRoute=" + Platform::EnumName(route)); });
    Page<KelvarraRoutes::Home>::OnMount = [](Page<KelvarraRoutes::Home>& page) { page.UI()->PageName.SetValue("Welcome"); };

    Navigate(KelvarraRoutes::Home);
    // A listener to CurrentRoute is called while the title and the AR state still hold their old
    // values; by the time the page is set up, all three are new.
    EXPECT_EQ(Journal(), (std::vector<std::string> {
                             "CurrentRoute=Home", "PageName=Home", "ArState=None", "Home.OnSetup", "PageName=Welcome" }));

    // The same route again: the route is no change, the default title is written again (a change,
    // since the page had replaced it) and the page is mounted again.
    Journal().clear();
    Navigate(KelvarraRoutes::Home);
    EXPECT_EQ(Journal(), (std::vector<std::string> { "PageName=Home", "Home.OnSetup", "PageName=Welcome" }));
}

TEST_F(KelvarraUserInterfaceTest, TheTutorialOverrideSurvivesOnlyTheMovesBetweenTutorialAndScan)
{
    EXPECT_TRUE(Host->ShouldShowTutorial.Value());
    Navigate(KelvarraRoutes::Tutorial);
    // The test pages do not touch the override, so it is raised by hand here.
    Host->SkipTutorialOverride.SetValue(true);
    Navigate(KelvarraRoutes::Scan);
    EXPECT_FALSE(Host->ShouldShowTutorial.Value()) << "back from the tutorial, this visit skips it";
    Navigate(KelvarraRoutes::Tutorial);
    EXPECT_TRUE(Host->SkipTutorialOverride.Value());
    Navigate(KelvarraRoutes::About);
    EXPECT_TRUE(Host->ShouldShowTutorial.Value());
}

TEST_F(KelvarraUserInterfaceTest, TheStoryRoutesWithoutAStoryHaveNoTitle)
{
    // A leftover title, so that the empty one has to come from the navigation itself.
    Host->PageName.SetValue("Scan");
    Page<KelvarraRoutes::Scan_Story>::OnMount = [](Page<KelvarraRoutes::Scan_Story>& page) {
        // Records the title as the page sees it while mounting, which shows that it is cleared
        // before and not after.
        Journal().push_back("title " + page.UI()->PageName.Value());
    };
    Navigate(KelvarraRoutes::Scan_Story);
    EXPECT_EQ(Host->PageName.Value(), "");
    EXPECT_EQ(Journal(), (std::vector<std::string> { "Scan_Story.OnSetup", "title " }));
}

TEST_F(KelvarraUserInterfaceTest, NoneWrittenOverNoneIsNotHeard)
{
    int heard = 0;
    // The state is None from the start, so both navigations write an equal value, and equal values
    // are not announced.
    Host->ArState.OnChanged.Subscribe([&](ARState) { ++heard; });
    Navigate(KelvarraRoutes::Home);
    Navigate(KelvarraRoutes::About);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(Host->ArState.Value(), ARState::None);
}

TEST_F(KelvarraUserInterfaceTest, ARouteOfAnotherEnumIsReportedAndStillShown)
{
    enum class Foreign { Page = 0 };
    Testing::LogCapture log;
    // Reuses the Home page as the target, so its journal entry shows that the foreign route was
    // mounted.
    Builder->Route<Page<KelvarraRoutes::Home>>(Foreign::Page);
    Journal().clear();
    Navigate(KelvarraRoutes::About);
    Host->Router()->Navigate(Foreign::Page);
    EXPECT_TRUE(log.Contains("[KelvarraUserInterface] The route 0 is not one of the app's routes"));
    // The route signal keeps the last app route, because the foreign value is reported and not
    // taken over.
    EXPECT_EQ(Host->CurrentRoute.Value(), KelvarraRoutes::About);
    EXPECT_EQ(Journal(), (std::vector<std::string> { "About.OnSetup", "Home.OnSetup" }));
}

TEST_F(KelvarraHostTest, TheFlagsLoadTheirStoredValuesAndSaveEveryChange)
{
    {
        const auto host = KelvarraUserInterface::Create(Platform::UI::UIDocument::Create({ 1080, 1920 }));
        EXPECT_FALSE(host->SkipTutorial.Value());
        EXPECT_FALSE(host->HasVisitedScanPage.Value());
        EXPECT_FALSE(host->HasVisitedStoryPage.Value());
        EXPECT_TRUE(host->ShouldShowTutorial.Value());
        // Loading the flags must not write their defaults back to the store.
        EXPECT_TRUE(Store->Operations().empty()) << "construction writes nothing";

        host->SkipTutorial.SetValue(true);
        EXPECT_FALSE(host->ShouldShowTutorial.Value());
        // The flag is stored as the integer 1, and the one change causes one flush.
        EXPECT_EQ(Store->Entries().at("SkipTutorial"), Platform::MemoryPreferences::Value(1));
        EXPECT_EQ(Store->FlushCount(), 1);
    }
    // Written straight into the store after the first host is gone, so the values below can come
    // only from what the new host loads.
    Store->SetEntries({ { "SkipTutorial", 1 }, { "HasVisitedScanPage", 2 }, { "HasVisitedStoryPage", 1 } });
    const auto next = KelvarraUserInterface::Create(Platform::UI::UIDocument::Create({ 1080, 1920 }));
    EXPECT_TRUE(next->SkipTutorial.Value());
    EXPECT_FALSE(next->ShouldShowTutorial.Value());
    EXPECT_FALSE(next->HasVisitedScanPage.Value()) << "a stored integer other than 1 is false";
    EXPECT_TRUE(next->HasVisitedStoryPage.Value());
}

TEST_F(KelvarraHostTest, AnAppScreenUnderAnotherHostFailsWithANamedError)
{
    const auto host = OtherHost::Create(Platform::UI::UIDocument::Create({ 1080, 1920 }));
    const auto builder = KelvarraUI::UIBuilder::Create(host);
    const auto page = KelvarraUI::Component::Create<Page<KelvarraRoutes::Home>>(builder);
    // Attaching the page to the wrong host is accepted; the error comes when UI() is called.
    page->SetUserInterface(host);
    EXPECT_THROW(page->UI(), KelvarraUI::WrongUserInterfaceError);

    const auto app = KelvarraUserInterface::Create(Platform::UI::UIDocument::Create({ 1080, 1920 }));
    // The same page works once it has the app's host, so the earlier failure leaves no trace in
    // it.
    page->SetUserInterface(app);
    EXPECT_EQ(page->UI(), app);
}

} // namespace
} // namespace KelvarraTest
