#include "FrameworkTesting.h"

#include "Platform/UI/ClickEvent.h"
#include "UserInterface/Core/IRouter.h"

#include <stdexcept>

namespace CoreTest {
namespace {

using Platform::UI::Element;

// A host with the shell and three routes declared and built, nothing navigated yet.
class UserInterfaceTest : public FrameworkTest {
protected:
    UserInterfaceTest()
    {
        Builder->CreateComponent<Shell>([](IUIBuilder& builder) {
            builder.Route<Home>(Route::Home).Route<About>(Route::About).Route<Scan>(Route::Scan);
        });
        Builder->Build(Document->Root());
        Journal().clear();
        Log.Clear();
    }

    KelvarraUI::IRouter& Router() { return *Host->Router(); }
    const std::shared_ptr<IComponent>& TheShell() { return Builder->Component(); }
    std::shared_ptr<Element> RouterSlot() { return TheShell()->Node()->Q("slot-router"); }

    // Names of the components in the shell's page slot.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> names;
        for (const auto& child : RouterSlot()->Children()) {
            names.push_back(child->Name());
        }
        return names;
    }
};

TEST_F(UserInterfaceTest, ANavigationWhileNothingIsBuiltSwapsThePageAtOnce)
{
    Router().Navigate(Route::Home);
    EXPECT_EQ(Shown(), (std::vector<std::string> { "Home" }));
    EXPECT_EQ(TheShell()->Children().size(), 1U);
    EXPECT_EQ(LogLines("[Rebuilding]"), (std::vector<std::string> { "[Rebuilding] last: , new: CoreTest.Home" }));

    Router().Navigate(Route::About);
    EXPECT_EQ(Shown(), (std::vector<std::string> { "About" }));
    EXPECT_EQ(TheShell()->Children().size(), 1U);
    EXPECT_EQ(LogLines("[Rebuilding]").back(), "[Rebuilding] last: CoreTest.Home, new: CoreTest.About");

    // The current route again removes the page and mounts it again.
    Journal().clear();
    Router().Navigate(Route::About);
    EXPECT_EQ(Journal(), (std::vector<std::string> { "About.OnCleanup", "About.OnSetup" }));
    EXPECT_EQ(Shown(), (std::vector<std::string> { "About" }));
}

TEST_F(UserInterfaceTest, APageThatNavigatesFromItsOnSetupIsSwappedOnceAfterItsMount)
{
    Hooks()["Home"].Setup = [this](Probe&) {
        Hooks()["Home"].Setup = nullptr;
        Router().Navigate(Route::About);
        Journal().push_back("Home navigated");
    };
    Router().Navigate(Route::Home);
    EXPECT_EQ(Journal(), (std::vector<std::string> { "Home.OnSetup", "Home navigated", "Home.OnCleanup", "About.OnSetup" }));
    EXPECT_EQ(LogLines("[Rebuilding]"), (std::vector<std::string> { "[Rebuilding] last: , new: CoreTest.Home",
                                            "[Rebuilding] last: CoreTest.Home, new: CoreTest.About" }));
    EXPECT_EQ(Shown(), (std::vector<std::string> { "About" }));
    EXPECT_FALSE(Host->IsDirty());
}

TEST_F(UserInterfaceTest, TwoNavigationsDuringOneBuildSwapOnceEachInOrder)
{
    Hooks()["Shell"].Setup = [this](Probe&) {
        Router().Navigate(Route::Home);
        Router().Navigate(Route::About);
        Journal().push_back("Shell navigated");
    };
    TheShell()->RemoveSelf();
    Journal().clear();

    Builder->Build(Document->Root());

    EXPECT_EQ(Journal(), (std::vector<std::string> { "Shell.OnSetup", "Shell navigated", "Home.OnSetup", "Home.OnCleanup", "About.OnSetup" }));
    EXPECT_EQ(LogLines("[Rebuilding]").size(), 2U);
    EXPECT_EQ(Shown(), (std::vector<std::string> { "About" }));
    EXPECT_EQ(TheShell()->Children().size(), 1U);
}

TEST_F(UserInterfaceTest, DeferredActionsRunOnceEachInOrderWhenTheOutermostBuildEnds)
{
    std::vector<std::string> ran;
    int cleanEvents = 0;
    Host->OnMarkedClean.Subscribe([&](KelvarraUI::UserInterface& sender) {
        EXPECT_EQ(&sender, Host.get());
        ++cleanEvents;
    });
    Host->Defer([&] { ran.push_back("idle"); });
    EXPECT_EQ(ran, (std::vector<std::string> { "idle" }));

    Hooks()["Home"].Setup = [&](Probe&) {
        Host->Defer([&] { ran.push_back("first"); });
        // This one builds: the third runs at the end of that build, and only there.
        Host->Defer([&] {
            ran.push_back("second");
            Router().Navigate(Route::Scan);
        });
        Host->Defer([&] { ran.push_back("third"); });
    };
    auto outer = UIBuilder::Create(Host);
    outer->CreateComponent<Home>();
    outer->Build(Document->Root());

    EXPECT_EQ(ran, (std::vector<std::string> { "idle", "first", "second", "third" }));
    EXPECT_EQ(Shown(), (std::vector<std::string> { "Scan" }));
    EXPECT_EQ(cleanEvents, 2);
}

// A deferred action that throws is logged; the ones behind it still run, in order, and nothing
// stays queued on a clean host.
TEST_F(UserInterfaceTest, ADeferredActionThatThrowsDoesNotHoldBackTheOthers)
{
    std::vector<std::string> ran;
    Hooks()["Home"].Setup = [&](Probe&) {
        Host->Defer([&] { ran.push_back("first"); });
        Host->Defer([&] {
            ran.push_back("throws");
            throw std::runtime_error("deferred failure");
        });
        Host->Defer([&] { ran.push_back("third"); });
    };
    auto outer = UIBuilder::Create(Host);
    outer->CreateComponent<Home>();
    EXPECT_NO_THROW(outer->Build(Document->Root()));
    EXPECT_EQ(ran, (std::vector<std::string> { "first", "throws", "third" }));
    EXPECT_EQ(Log.Count("deferred failure"), 1);
    EXPECT_FALSE(Host->IsDirty());

    Host->Defer([&] { ran.push_back("later"); });
    EXPECT_EQ(ran.back(), "later");
    EXPECT_EQ(ran.size(), 4U);
}

// A route whose page has lost its builder cannot be shown: the error names the page and the page
// on screen stays.
TEST_F(UserInterfaceTest, APageWithoutABuilderIsNotSwappedIn)
{
    Router().Navigate(Route::Home);
    const auto orphan = KelvarraUI::Component::Create<About>(nullptr);
    Router().RegisterRoute(Route::Missing, orphan);
    Journal().clear();

    Router().Navigate(Route::Missing);
    EXPECT_TRUE(Log.Contains("[Rebuilding] The page CoreTest.About has no builder"));
    EXPECT_EQ(Shown(), (std::vector<std::string> { "Home" }));
    EXPECT_EQ(JournalCount("Home.OnCleanup"), 0);
}

TEST_F(UserInterfaceTest, CleanNoticesOutOfOrderAreLoggedAndStillPop)
{
    auto first = UIBuilder::Create(Host);
    first->CreateComponent<Home>();
    auto second = UIBuilder::Create(Host);
    second->CreateComponent<About>();
    Host->NotifyDirty(first);
    Host->NotifyDirty(second);
    Host->NotifyClean(first);
    EXPECT_TRUE(Log.Contains("Cleaning in wrong order: Home"));
    EXPECT_TRUE(Host->IsDirty());
    Host->NotifyClean(second);
    EXPECT_FALSE(Host->IsDirty());
    // With nothing in progress, a stray clean notice changes nothing.
    Host->NotifyClean(second);
    EXPECT_EQ(Log.Count("Cleaning in wrong order: About"), 2);
    EXPECT_FALSE(Host->IsDirty());
}

TEST_F(UserInterfaceTest, OneModalAtATimeAboveEverything)
{
    const auto& root = Document->Root();
    const auto layer = root->Q("modal");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Parent(), root);
    EXPECT_EQ(layer->GetPickingMode(), Platform::UI::PickingMode::Ignore);
    EXPECT_EQ(layer->Style().Position, Platform::UI::PositionStyle::Absolute);
    EXPECT_EQ(layer->Style().Width, Platform::UI::Length::Percent(100));
    EXPECT_EQ(layer->Style().Height, Platform::UI::Length::Percent(100));
    // Built after the host was made, the shell is above the layer until a modal is shown.
    EXPECT_EQ(root->Children().back(), TheShell()->Node());

    Host->SetModal<Toast>();
    EXPECT_EQ(root->Children().back(), layer);
    ASSERT_EQ(layer->ChildCount(), 1U);
    EXPECT_EQ(layer->ChildAt(0)->Name(), "Toast");

    Journal().clear();
    Host->SetModal<Notice>();
    EXPECT_EQ(Journal(), (std::vector<std::string> { "Toast.OnCleanup", "Notice.new", "Notice.OnInitialize", "Notice.OnSetup" }));
    ASSERT_EQ(layer->ChildCount(), 1U);
    EXPECT_EQ(layer->ChildAt(0)->Name(), "Notice");

    // A closed modal is forgotten: closing again, or replacing it, cleans nothing a second time.
    Host->CloseModal();
    Host->CloseModal();
    Host->SetModal<Toast>();
    EXPECT_EQ(JournalCount("Notice.OnCleanup"), 1);
    EXPECT_EQ(layer->ChildAt(0)->Name(), "Toast");

    // A modal that closes itself from its own cleanup is not removed twice either.
    Hooks()["Toast"].Cleanup = [this](Probe&) { Host->CloseModal(); };
    Host->CloseModal();
    EXPECT_EQ(JournalCount("Toast.OnCleanup"), 2);
    EXPECT_EQ(layer->ChildCount(), 0U);
}

// A modal opened while another is being built replaces it through the normal path: the first is
// cleaned up and leaves the layer, the second stays owned and can be clicked and closed.
TEST_F(UserInterfaceTest, AModalOpenedWhileAnotherIsBuiltReplacesIt)
{
    struct Case {
        const char* Name;
        // Makes the toast's mount lead to a SetModal<Notice>.
        std::function<void()> Arrange;
    };
    const Case cases[] {
        { "from the modal's own OnSetup",
            [this] { Hooks()["Toast"].Setup = [this](Probe&) { Host->SetModal<Notice>(); }; } },
        // The swap held back by the toast's build runs at its clean notice, still inside SetModal.
        { "from a page the modal navigates to",
            [this] {
                Hooks()["Toast"].Setup = [this](Probe&) { Router().Navigate(Route::Home); };
                Hooks()["Home"].Setup = [this](Probe&) { Host->SetModal<Notice>(); };
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Hooks().clear();
        c.Arrange();
        Hooks()["Notice"].Setup = [](Probe& notice) {
            notice.RegisterEvent<Platform::UI::ClickEvent>(notice.Node()->Q("Content"),
                [&notice](Platform::UI::ClickEvent&) { Journal().push_back(notice.Name() + " clicked"); });
        };
        Journal().clear();

        Host->SetModal<Toast>();
        const auto layer = Document->Root()->Q("modal");
        ASSERT_EQ(layer->ChildCount(), 1U);
        EXPECT_EQ(layer->ChildAt(0)->Name(), "Notice");
        EXPECT_EQ(JournalCount("Toast.OnCleanup"), 1);
        Platform::MainThread::Drain();
        ASSERT_EQ(Live().count("Notice"), 1U) << "the shown modal is still owned";

        Platform::UI::ClickEvent click;
        layer->Q("Content")->SendEvent(click);
        EXPECT_EQ(JournalCount("Notice clicked"), 1);

        Host->CloseModal();
        EXPECT_EQ(layer->ChildCount(), 0U);
        EXPECT_EQ(JournalCount("Notice.OnCleanup"), 1);
        Platform::MainThread::Drain();
    }
}

TEST_F(UserInterfaceTest, PointerEventsPassThroughTheEmptyModalLayer)
{
    const auto& root = Document->Root();
    const auto target = Element::Create();
    target->Style().Width = Platform::UI::Length::Percent(100);
    target->Style().Height = Platform::UI::Length::Px(400);
    TheShell()->Node()->Q("slot-header")->Add(target);
    Host->SetModal<Toast>();
    Host->CloseModal();
    ASSERT_EQ(root->Children().back()->Name(), "modal");
    Document->UpdateLayout();
    EXPECT_EQ(Document->Pick({ 50, 50 }), target);

    Host->SetModal<Toast>();
    Document->UpdateLayout();
    EXPECT_EQ(Document->Pick({ 50, 50 })->Name(), "Card");
}

TEST_F(UserInterfaceTest, AModalThatClosesItselfFromItsOwnCallbackOutlivesTheCallback)
{
    Hooks()["Toast"].Setup = [this](Probe& toast) {
        toast.RegisterEvent<Platform::UI::ClickEvent>(toast.Node()->Q("Card"), [this, &toast](Platform::UI::ClickEvent&) {
            Host->CloseModal();
            // Still alive here: released on the main-thread queue.
            Journal().push_back(toast.Name() + " closed");
        });
    };
    Host->SetModal<Toast>();
    const auto card = Document->Root()->Q("modal")->Q("Card");
    Platform::UI::ClickEvent click;
    card->SendEvent(click);
    EXPECT_EQ(JournalCount("Toast closed"), 1);
    EXPECT_EQ(Live().count("Toast"), 1U);
    Platform::MainThread::Drain();
    EXPECT_EQ(Live().count("Toast"), 0U);
}

} // namespace
} // namespace CoreTest
