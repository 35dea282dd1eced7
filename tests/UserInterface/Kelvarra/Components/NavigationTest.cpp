/*
 * Runs the navigation bar inside the whole app shell and checks the selected button, the moving
 * highlight and the screenshot button. Tests change the route through the router, a click or an AR
 * state, step frames on the manual clock, and then read classes and inline styles back from the
 * document. The selection and the highlight's place are expected as soon as a route changes, while
 * widths, toasts and saved files need frames, because Frames advances the clock and runs the
 * worker jobs. Preferences and the gallery permission have to be set before StartApp builds the
 * UI.
 */
#include "ScanRoadScene.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/Length.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

namespace ScanRoadTest {
namespace {

using Platform::UI::Length;

class NavigationTest : public ScanRoadScene {
protected:
    // The flags of a visitor past the onboarding and tutorial, so that the scan page scans.
    void SetUp() override
    {
        ScanRoadScene::SetUp();
        // Stored before any StartApp, which loads the flags. Without them a visit to the scan
        // route ends on the tutorial route.
        Preferences->SetInt("HasVisitedScanPage", 1);
        Preferences->SetInt("SkipTutorial", 1);
    }

    // Collects the marked buttons in a fixed order, so comparing with a one-element vector also
    // proves that the other two are unmarked. Needs a built UI, since Find's result is used
    // without a null check.
    std::vector<std::string> Selected() const
    {
        std::vector<std::string> selected;
        for (const char* name : { "HomeButton", "ScanButton", "AboutButton" }) {
            if (Find(name)->HasClass("selected")) {
                selected.emplace_back(name);
            }
        }
        return selected;
    }
    std::shared_ptr<Element> Highlight() const { return Find("SelectedIconBG"); }
    // The inline width, which the pulse animates; it must have been set, as the optional is read
    // unchecked.
    float HighlightWidth() const { return Highlight()->Style().Width->Value; }
    // Where the highlight stands: the button's x in the row plus half the row's 96 px margin.
    std::optional<float> HighlightX() const
    {
        const auto& translate = Highlight()->Style().Translate;
        return translate ? std::optional<float>(translate->X.Value) : std::nullopt;
    }
    // Empty when no toast is in the document, so an empty result stands for "no toast shown".
    std::string ToastText() const
    {
        const auto toast = Find("ToastNotificationModal");
        return toast ? toast->Q<Platform::UI::Label>("Text")->Text() : std::string();
    }
};

TEST_F(NavigationTest, TheFirstSectionIsMarkedWithoutAPulseAndEveryLaterMovePulsesTheHighlight)
{
    StartApp();
    Frames(1);
    EXPECT_TRUE(Selected().empty()) << "the splash page has no button";
    EXPECT_FALSE(HighlightX());

    Navigate(KelvarraRoutes::Scan);
    EXPECT_EQ(Selected(), std::vector<std::string> { "ScanButton" });
    // Ten frames of 50 ms make 500 ms, longer than the 400 ms pulse, so a pulse started by this
    // first selection would show up as a width other than 160.
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        EXPECT_EQ(HighlightWidth(), 160.0f) << "frame " << i;
    }
    EXPECT_EQ(HighlightX(), 385.0f) << "placed once the bar was laid out";

    Navigate(KelvarraRoutes::Home);
    EXPECT_EQ(Selected(), std::vector<std::string> { "HomeButton" });
    EXPECT_EQ(HighlightX(), 75.0f);
    // Lets the pulse of the move to Home run out, so that the widths sampled below come from the
    // move to About alone.
    Frames(10);

    Navigate(KelvarraRoutes::About);
    EXPECT_EQ(HighlightX(), 695.0f);
    std::vector<float> widths;
    // Eight frames of 50 ms cover the 400 ms exactly. After the first, p = 0.125, t = 1 - 0.875^3
    // = 0.330 and the width is 160 + 20 x 0.861 = 177.22.
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        widths.push_back(HighlightWidth());
    }
    // 160 + 20 sin(pi t), t out-cubic over 400 ms.
    EXPECT_NEAR(widths[0], 177.22f, 0.05f);
    // At p = 0.25, t is 0.578, just past the sine's peak at 0.5, so the width is already near its
    // maximum of 180. At p = 0.5, t is 0.875 and the width has fallen to 167.65.
    EXPECT_NEAR(widths[1], 179.40f, 0.05f);
    EXPECT_NEAR(widths[3], 167.65f, 0.05f);
    EXPECT_EQ(widths[7], 160.0f);
}

TEST_F(NavigationTest, PagesWithoutAButtonKeepTheLastSectionSelected)
{
    // The order of the steps matters: a route without a button is expected to keep what the step
    // before it selected. Tutorial therefore appears twice, once after a scan route with 385 and
    // once after an about route with 695.
    struct Step {
        KelvarraRoutes Route;
        const char* Selected;
        float X;
    };
    const Step steps[] = {
        { KelvarraRoutes::Scan, "ScanButton", 385 },
        { KelvarraRoutes::Scan_TapToPlace, "ScanButton", 385 },
        { KelvarraRoutes::Scan_Story, "ScanButton", 385 },
        { KelvarraRoutes::Tutorial, "ScanButton", 385 },
        { KelvarraRoutes::About, "AboutButton", 695 },
        { KelvarraRoutes::About_MoreInformation, "AboutButton", 695 },
        { KelvarraRoutes::About_PrivacyPolicy, "AboutButton", 695 },
        { KelvarraRoutes::Tutorial, "AboutButton", 695 },
        { KelvarraRoutes::Home, "HomeButton", 75 },
    };
    StartApp();
    for (const Step& step : steps) {
        SCOPED_TRACE(Platform::EnumName(step.Route));
        Host->Router()->Navigate(step.Route);
        Frames(1);
        EXPECT_EQ(Selected(), std::vector<std::string> { step.Selected });
        EXPECT_EQ(HighlightX(), step.X);
    }

    // The button of the current section opens its page again, with a new history entry.
    const auto entries = History().size();
    // Drops the entries of the steps above, so that the journal shows whether the click alone set
    // the Home page up again.
    Journal().clear();
    Click("HomeButton");
    EXPECT_EQ(History().size(), entries + 1);
    EXPECT_EQ(Journal(), std::vector<std::string> { "Home.OnSetup" });
    Click("AboutButton");
    EXPECT_EQ(Host->CurrentRoute.Value(), KelvarraRoutes::About);
    Frames(1);
    // Stays on the scan route because SetUp stored the flags; otherwise the visit would be
    // redirected to the tutorial.
    Click("ScanButton");
    EXPECT_EQ(Host->CurrentRoute.Value(), KelvarraRoutes::Scan);
}

TEST_F(NavigationTest, AScreenshotOnTheStoryPageEndsInTheSuccessToastOrTheFailureToast)
{
    ReachScanning();
    // The AR states drive the route here: the handler subscribed in StartApp looks each state up
    // in ARStateToRoute and navigates.
    PlaqueFound();
    ObjectPlaced();
    Frames(1);
    EXPECT_FALSE(Find("ScreenShotButton")->HasClass("disabled"));
    // Capturing starts after the setup, so the exact comparison below covers just the output of
    // the two screenshots.
    testing::internal::CaptureStdout();

    Click("ScreenShotButton");
    FramesUntil([&] { return !ToastText().empty(); });
    EXPECT_EQ(ToastText(), "Successfully saved screenshot");
    EXPECT_TRUE(Find("DialogBox")->HasClass("toast-success"));
    EXPECT_TRUE(std::filesystem::exists(Folder.Path() / "gallery" / "KelvarraQX" / "KelvarraQX_20240517T103000.png"));

    // Has to be set before the failing request, because TearDown fails the test on log lines above
    // Info level. TearDown also switches the forced readback failure off again.
    ErrorsExpected = true;
    Platform::GpuReadback::SetFailRequests(true);
    Click("ScreenShotButton");
    // Waits for the exact text: the success toast is still open, so a wait for any text would end
    // at once.
    FramesUntil([&] { return ToastText() == "Failed to save screenshot"; });
    EXPECT_TRUE(Find("DialogBox")->HasClass("toast-error"));
    EXPECT_TRUE(Log.Contains("GPU readback failed."));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "The delay was cancelled early.\n") << "the second toast replaced the first";
    // The result toasts close themselves after 6 seconds.
    Frames(24, 0.25);
    EXPECT_TRUE(ToastText().empty());
}

// Closed, the screenshot area clips its button: a tap where the button would be reaches the bar
// and takes no screenshot.
TEST_F(NavigationTest, OffTheStoryPageATapAtTheScreenshotButtonsPlaceTakesNoScreenshot)
{
    ReachScanning();
    for (const KelvarraRoutes route : { KelvarraRoutes::Scan, KelvarraRoutes::Home, KelvarraRoutes::About }) {
        SCOPED_TRACE(Platform::EnumName(route));
        Navigate(route);
        Frames(1);
        // The button's middle may lie beyond the panel, where nothing can be picked, so x is
        // capped at 1079 on the 1080 wide panel.
        const auto button = Find("ScreenShotButton");
        const auto bound = button->WorldBound();
        ASSERT_GT(bound.Width, 0.0f);
        // Closed, it stands at the bar's right end, reaching past the screen's edge: as near its
        // middle as the screen goes.
        const Platform::UI::Vector2 middle { std::min(bound.X + bound.Width / 2, Document->PanelSize().X - 1), bound.Y + bound.Height / 2 };
        const auto picked = Document->Pick(middle);
        ASSERT_TRUE(picked);
        EXPECT_FALSE(button->Contains(*picked)) << "the pointer hits " << picked->Name();
        EXPECT_EQ(picked, Find("Nav"));

        // Sent straight to the document, because the Click helper would fail the test when
        // something other than the button is hit.
        Document->SendPointerDown(0, middle);
        Document->SendPointerUp(0, middle);
        // Half a second of frames and worker jobs, so that a screenshot started by the tap could
        // show its toast or write its file before the checks.
        Frames(10);
        EXPECT_TRUE(ToastText().empty());
        EXPECT_FALSE(std::filesystem::exists(Folder.Path() / "gallery" / "KelvarraQX"));
    }
}

TEST_F(NavigationTest, WithoutTheGalleryPermissionTheButtonIsGreyedOutAndAClickShowsNoToast)
{
    struct Case {
        Platform::GalleryPermission Permission;
        bool Disabled;
    };
    const Case cases[] = {
        { Platform::GalleryPermission::Denied, true },
        { Platform::GalleryPermission::ShouldAsk, true },
        { Platform::GalleryPermission::Granted, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Permission));
        // Set before StartApp, so each pass builds a UI that asks under its own permission. Even
        // the granted case starts out disabled and changes with the first frame.
        Gallery->SetPermission(c.Permission);
        StartApp();
        EXPECT_TRUE(Find("ScreenShotButton")->HasClass("disabled")) << "until the answer arrives";
        Frames(1);
        EXPECT_EQ(Find("ScreenShotButton")->HasClass("disabled"), c.Disabled);
        // A fresh document for the next StartApp, which builds into the root; with the old one,
        // Find could return the previous pass's button.
        Document = Platform::UI::UIDocument::Create({ 1080, 2340 });
    }

    ErrorsExpected = true;
    Gallery->SetPermission(Platform::GalleryPermission::Denied);
    // By the road, so that the bar has been laid out and the screenshot button opens to its width
    // on the story page and can be tapped.
    ReachScanning();
    PlaqueFound();
    ObjectPlaced();
    Frames(2);
    // Drops the lines logged on the way here, so that the comparison below proves the click logged
    // exactly one line.
    Log.Clear();
    Click("ScreenShotButton");
    Frames(10);
    EXPECT_EQ(Log.Texts(), std::vector<std::string> { "Screenshot permission denied." });
    EXPECT_TRUE(ToastText().empty());
}

} // namespace
} // namespace ScanRoadTest
