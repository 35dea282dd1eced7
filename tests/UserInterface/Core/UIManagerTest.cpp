/*
 * Takes the scene's entry object frame by frame through making the host, its setup, the target
 * frame rate, animations and layout. MakeScene puts a UIManager, a document component and a
 * factory on one object, and leaves out or spoils a piece on request. TestHostFactory keeps the
 * host it made, so a test can install a SetupWith callback between creation and the first step.
 * The last part builds a small app shell and operates it with pointer events, checking pages,
 * history and mount counts.
 */
#include "FrameworkTesting.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Services/Display.h"
#include "Platform/UI/Animations.h"
#include "Platform/UI/ClickEvent.h"
#include "Platform/UI/UIDocumentComponent.h"
#include "UserInterface/Core/IRouter.h"
#include "UserInterface/Core/Router.h"
#include "UserInterface/Core/UIManager.h"
#include "UserInterface/Core/UserInterfaceComponent.h"

namespace CoreTest {
namespace {

using Platform::GameObject;
using Platform::UI::ClickEvent;
using Platform::UI::Element;
using Platform::UI::UIDocument;
using Platform::UI::UIDocumentComponent;

// The scene's factory; it makes a TestHost unless told to make none.
class TestHostFactory : public KelvarraUI::UserInterfaceComponent {
public:
    std::shared_ptr<KelvarraUI::IUserInterface> CreateInterface(const std::shared_ptr<UIDocument>& document) override
    {
        // Counted before the MakeNone check, so a call that yields no host is counted too; 0 means
        // the factory was not asked at all.
        ++Calls;
        if (MakeNone) {
            return nullptr;
        }
        Made = TestHost::Create(document);
        return Made;
    }

    bool MakeNone { false };
    int Calls { 0 };
    std::shared_ptr<TestHost> Made;

private:
    friend class Platform::GameObject;
    TestHostFactory() = default;
};

// Shares ownership of its parts, so a test can still query them after the scene object is
// destroyed. Factory is null when the scene was made without one.
struct Scene {
    std::shared_ptr<GameObject> Object;
    std::shared_ptr<UIDocument> Document;
    std::shared_ptr<UIManager> Manager;
    std::shared_ptr<TestHostFactory> Factory;
};

class UIManagerTest : public Testing::LoopFixture {
protected:
    void SetUp() override
    {
        LoopFixture::SetUp();
        Journal().clear();
        Hooks().clear();
    }
    void TearDown() override
    {
        LoopFixture::TearDown();
        // The hooks and the display's rates are not held in the fixture, so what a test sets there
        // could otherwise reach the next one.
        Hooks().clear();
        Platform::Display::SetCurrentRefreshRate({});
        Platform::Display::SetTargetFrameRate(Platform::Display::NoTargetFrameRate);
    }

    // The entry object, its document and its factory on one scene object, wired before their creation.
    static Scene MakeScene(bool withFactory = true, bool factoryMakesNone = false, bool withDocument = true)
    {
        Scene scene;
        scene.Document = UIDocument::Create({ 1080, 1920 });
        // The wiring in the lambda is complete before these components go through their creation.
        // UIManager asks its factory for a host at that point, so the factory and its MakeNone
        // flag have to be in place by then.
        Platform::FrameLoop::Instance().AddTogether([&] {
            scene.Object = GameObject::Create("UI");
            if (withDocument) {
                scene.Object->AddComponent<UIDocumentComponent>(scene.Document);
            }
            scene.Manager = scene.Object->AddComponent<UIManager>();
            if (withFactory) {
                scene.Factory = scene.Object->AddComponent<TestHostFactory>();
                scene.Factory->MakeNone = factoryMakesNone;
                scene.Manager->SetUserInterfaceComponent(scene.Factory);
            }
        });
        return scene;
    }

    Testing::LogCapture Log;
};

TEST_F(UIManagerTest, MakesTheHostAtCreationAndSetsItUpOnItsFirstFrame)
{
    const Scene scene = MakeScene();
    EXPECT_EQ(UIManager::Instance(), scene.Manager);
    ASSERT_NE(scene.Factory->Made, nullptr);
    EXPECT_EQ(scene.Manager->UserInterface(), scene.Factory->Made);
    EXPECT_EQ(scene.Factory->Made->RootNode(), scene.Document->Root());
    EXPECT_EQ(scene.Factory->Made->SetupCount, 0);

    IUIBuilder* given = nullptr;
    // Installed after the host was made yet still in time, because setup waits for the first
    // frame.
    scene.Factory->Made->SetupWith = [&](TestHost& host, IUIBuilder& builder) {
        given = &builder;
        EXPECT_EQ(builder.UserInterface().get(), &host);
        EXPECT_EQ(builder.GetComponentName(), "UIBUILDERNAME: NO COMPONENT");
    };
    Steps(3);
    EXPECT_EQ(scene.Factory->Made->SetupCount, 1);
    EXPECT_NE(given, nullptr);
}

TEST_F(UIManagerTest, ASecondEntryObjectDestroysItsOwnSceneObject)
{
    const Scene first = MakeScene();
    const Scene second = MakeScene();
    EXPECT_TRUE(second.Object->IsDestroyed());
    // The surplus manager gives up before asking its factory, so no second host is made.
    EXPECT_EQ(second.Factory->Calls, 0);
    EXPECT_EQ(UIManager::Instance(), first.Manager);

    // Once the live one is gone, the next scene's entry object takes its place.
    first.Object->DestroyImmediate();
    EXPECT_EQ(UIManager::Instance(), nullptr);
    const Scene third = MakeScene();
    EXPECT_EQ(UIManager::Instance(), third.Manager);
}

TEST_F(UIManagerTest, WithoutAHostTheErrorsAreLoggedAndTheFirstFrameGoesOn)
{
    struct Case {
        bool WithFactory;
        bool MakesNone;
        bool WithDocument;
        const char* Error;
    };
    const Case cases[] {
        { false, false, true, "[UIManager] UserInterfaceComponent is null" },
        { true, true, true, "[UIManager] UserInterfaceComponent did not create valid UserInterface" },
        { true, false, false, "[UIManager] No UI document on the entry object" },
    };
    for (const Case& c : cases) {
        Log.Clear();
        // A manager still alive from the row before would make the next entry object destroy
        // itself.
        Loop().Reset();
        Platform::Display::SetTargetFrameRate(Platform::Display::NoTargetFrameRate);
        const Scene scene = MakeScene(c.WithFactory, c.MakesNone, c.WithDocument);
        EXPECT_EQ(Log.Count(c.Error), 1) << c.Error;
        EXPECT_EQ(scene.Manager->UserInterface(), nullptr);
        StepAfter(0.016);
        // The frame rate is set on the first frame, so this value shows that the frame went on
        // past the missing host.
        EXPECT_EQ(Platform::Display::TargetFrameRate(), 60) << c.Error;
        EXPECT_FALSE(Log.Contains("threw")) << c.Error;
    }
}

TEST_F(UIManagerTest, TheTargetFrameRateIsTheDisplaysRefreshRateTruncated)
{
    struct Case {
        Platform::RefreshRate Rate;
        int Expected;
        bool Warns;
    };
    // Rates are fractions: 60000 / 1001 is 59.94 and gives 59, 30000 / 1001 is 29.97 and gives 29,
    // where rounding would give 60 and 30. A denominator of 0 has no quotient and 0 / 1 is 0, so
    // both take the fallback of 60 and log a warning.
    const Case cases[] {
        { { 60, 1 }, 60, false },
        { { 60000, 1001 }, 59, false },
        { { 30000, 1001 }, 29, false },
        { { 120, 1 }, 120, false },
        // No whole number of hertz: the common phone rate rather than a frame rate of 0.
        { { 60, 0 }, 60, true },
        { { 0, 1 }, 60, true },
    };
    for (const Case& c : cases) {
        Log.Clear();
        Loop().Reset();
        Platform::Display::SetCurrentRefreshRate(c.Rate);
        MakeScene();
        StepAfter(0.016);
        const std::string rate = std::to_string(c.Rate.Numerator) + "/" + std::to_string(c.Rate.Denominator);
        EXPECT_EQ(Platform::Display::TargetFrameRate(), c.Expected) << rate;
        EXPECT_EQ(Log.Contains("[UIManager] The display's refresh rate " + rate + " gives no frame rate; using 60"), c.Warns) << rate;
    }
}

TEST_F(UIManagerTest, EveryFrameAdvancesAnimationsAndLaysTheDocumentOut)
{
    const Scene scene = MakeScene();
    const auto box = Element::Create();
    box->Style().Width = Platform::UI::Length::Px(300);
    box->Style().Height = Platform::UI::Length::Px(200);
    scene.Document->Root()->Add(box);
    std::vector<float> values;
    // Runs from 10 to 30 over 1000 milliseconds. The first frame reports 10; a quarter of a second
    // later a quarter of the distance of 20 is added, 10 + 5 = 15.
    Platform::UI::Animations::Start(box, 10, 30, 1000, [&](Element&, float value) { values.push_back(value); });

    StepAfter(0.0);
    EXPECT_EQ(box->LayoutRect().Width, 300);
    EXPECT_EQ(box->LayoutRect().Height, 200);
    StepAfter(0.25);
    EXPECT_EQ(values, (std::vector<float> { 10, 15 }));

    // A change made during a frame is laid out by the end of that frame.
    box->Style().Width = Platform::UI::Length::Px(500);
    StepAfter(0.25);
    EXPECT_EQ(box->LayoutRect().Width, 500);
    EXPECT_EQ(values.size(), 3U);

    // Gone with its entry object.
    scene.Object->DestroyImmediate();
    // With the manager gone nothing advances the animation or lays out the document: the values
    // stay at three and the width at 500, although the style now says 700.
    box->Style().Width = Platform::UI::Length::Px(700);
    StepAfter(0.25);
    EXPECT_EQ(values.size(), 3U);
    EXPECT_EQ(box->LayoutRect().Width, 500);
}

// A small shell: a header with a back button and a navigation bar with one button per page, in
// their slots, and three pages in the page slot.
class AppHeader : public Probe {
public:
    explicit AppHeader(const std::shared_ptr<IUIBuilder>& builder)
        : Probe(builder, "AppHeader", R"(<Layout><Button name="BackButton" style="width: 100px; height: 80px"/></Layout>)")
    {
    }
    void OnSetup() override
    {
        Probe::OnSetup();
        // The router is looked up at the click, not at setup.
        RegisterEvent<ClickEvent>(Node()->Q("BackButton"), [this](ClickEvent&) { UserInterface()->Router()->Back(); });
    }
};

class AppNavigation : public Probe {
public:
    explicit AppNavigation(const std::shared_ptr<IUIBuilder>& builder)
        : Probe(builder, "AppNavigation", R"(<Layout style="flex-direction: row">
                <Button name="Home" style="width: 100px; height: 80px"/>
                <Button name="About" style="width: 100px; height: 80px"/>
                <Button name="Scan" style="width: 100px; height: 80px"/>
            </Layout>)")
    {
    }
    void OnSetup() override
    {
        Probe::OnSetup();
        const std::pair<const char*, Route> buttons[] { { "Home", Route::Home }, { "About", Route::About }, { "Scan", Route::Scan } };
        for (const auto& [name, target] : buttons) {
            // A named copy: clang 14 cannot capture a structured binding.
            const Route route = target;
            // route is captured by value, since the loop's variables are gone by the time of a
            // click.
            RegisterEvent<ClickEvent>(Node()->Q(name), [this, route](ClickEvent&) { UserInterface()->Router()->Navigate(route); });
        }
    }
};

class App : public Probe {
public:
    explicit App(const std::shared_ptr<IUIBuilder>& builder)
        : Probe(builder, "App", R"(<Layout>
                <Element name="slot-header" style="height: 80px"/>
                <Element name="slot-router" style="flex-grow: 1"/>
                <Element name="slot-navigation" style="height: 80px"/>
            </Layout>)")
    {
        builder->AddChild<AppHeader>().InSlot(KelvarraUI::Slots::Header).AddChild<AppNavigation>().InSlot(KelvarraUI::Slots::Navigation);
    }
};

TEST_F(UIManagerTest, AShellWithHeaderNavigationAndThreePages)
{
    const Scene scene = MakeScene();
    scene.Factory->Made->SetupWith = [](TestHost& host, IUIBuilder& builder) {
        // Declaring the routes constructs the three pages, building mounts App, and then Navigate
        // has a mounted slot-router to put Home in.
        builder.CreateComponent<App>([](IUIBuilder& app) { app.Route<Home>(Route::Home).Route<About>(Route::About).Route<Scan>(Route::Scan); });
        builder.Build(host.RootNode());
        host.Router()->Navigate(Route::Home);
    };
    // This one frame both runs the setup and lays the result out, so the buttons have their
    // positions before the first press.
    StepAfter(0.016);

    EXPECT_EQ(JournalOf(""), (std::vector<std::string> { "App.new", "AppHeader.new", "AppHeader.OnInitialize", "AppNavigation.new",
                                 "AppNavigation.OnInitialize", "App.OnInitialize", "Home.new", "Home.OnInitialize", "About.new",
                                 "About.OnInitialize", "Scan.new", "Scan.OnInitialize", "App.OnSetup", "AppHeader.OnSetup",
                                 "AppNavigation.OnSetup", "Home.OnSetup" }));
    const auto& root = scene.Document->Root();
    const auto app = root->Q("App");
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(root->Q("AppHeader")->Parent(), app->Q("slot-header"));
    EXPECT_EQ(root->Q("AppNavigation")->Parent(), app->Q("slot-navigation"));
    EXPECT_EQ(root->Q("Home")->Parent(), app->Q("slot-router"));

    // Clicks where the frame's layout put the buttons.
    const auto press = [&](const std::string& name) {
        // The navigation buttons share their names with the pages, and a lookup from the root
        // gives the page while it is mounted, as the check on "Home" above shows. A press by page
        // name therefore reaches the button only for a page that is not on screen, which holds for
        // About, Scan and Home as pressed below.
        const auto bound = root->Q(name)->WorldBound();
        const Platform::UI::Vector2 at { bound.X + bound.Width / 2, bound.Y + bound.Height / 2 };
        scene.Document->SendPointerDown(0, at);
        scene.Document->SendPointerUp(0, at);
        StepAfter(0.016);
    };
    const auto shown = [&] {
        const auto& pages = app->Q("slot-router")->Children();
        // An empty slot or an old page left behind gives "?", which matches no page name and fails
        // the check.
        return pages.size() == 1 ? pages[0]->Name() : std::string("?");
    };
    // The history is read from the concrete Router; the reference cast throws std::bad_cast if the
    // host's router is of another type.
    const auto history = [&] { return dynamic_cast<KelvarraUI::Router&>(*scene.Factory->Made->Router()).History().size(); };

    press("About");
    EXPECT_EQ(shown(), "About");
    press("Scan");
    EXPECT_EQ(shown(), "Scan");
    press("BackButton");
    EXPECT_EQ(shown(), "About");
    EXPECT_EQ(history(), 2U);
    // The first page after the start page is the floor of Back.
    press("BackButton");
    EXPECT_EQ(shown(), "About");
    press("Home");
    EXPECT_EQ(shown(), "Home");

    // The shell's parts stayed mounted all along; only the pages came and went.
    EXPECT_EQ(JournalCount("AppHeader.OnSetup"), 1);
    EXPECT_EQ(JournalCount("AppNavigation.OnSetup"), 1);
    EXPECT_EQ(JournalCount("App.OnCleanup"), 0);
    // Mounted by its button and by the first Back, unmounted for Scan and for Home. Had the second
    // Back mounted the page again, the count would be three.
    EXPECT_EQ(JournalCount("About.OnSetup"), 2);
    EXPECT_EQ(JournalCount("About.OnCleanup"), 2);
    const auto appComponent = scene.Factory->Made->Router()->Component();
    // AppHeader and AppNavigation come first as declared children and the shown page is the third.
    // A page swapped out but still listed would make the count larger.
    ASSERT_EQ(appComponent->Children().size(), 3U);
    EXPECT_EQ(appComponent->Children()[2]->Node()->Name(), "Home");
}

} // namespace
} // namespace CoreTest
