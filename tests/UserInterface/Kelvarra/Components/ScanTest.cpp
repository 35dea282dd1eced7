/*
 * Follows a visit to the scan page through its decisions: onboarding, tutorial, AR session check
 * and the cover over the camera picture. Stored flags and host values set up each case, and
 * navigating to the scan route triggers the decisions. Results are read from the route, the AR
 * state and the page's elements. Decisions are expected to take effect during Navigate itself,
 * whereas the lifting cover needs frames on the manual clock.
 */
#include "ScanRoadScene.h"

#include "Platform/UI/StyleKeywords.h"

#include <gtest/gtest.h>

#include <vector>

namespace ScanRoadTest {
namespace {

using Platform::ARSessionState;
using Platform::UI::DisplayStyle;

class ScanTest : public ScanRoadScene {
protected:
    // In percent: 100 covers the camera picture, 0 shows it. This is the resolved value and not
    // the inline style.
    float ShutterOpacity() const { return Find("CameraShutter")->Resolved().Opacity; }
    bool ErrorShown() const { return Find("Error")->Style().Display != DisplayStyle::None; }
};

TEST_F(ScanTest, TheFirstVisitOpensTheOnboardingStoresTheFlagAndSendsTheUserToTheTutorial)
{
    // No flag is stored beforehand, which makes this a first visit.
    StartApp();
    Frames(1);
    EXPECT_FALSE(Host->HeaderVisible.Value());
    EXPECT_FALSE(Host->NavigationVisible.Value());
    Click("BG");
    Frames(1);

    EXPECT_EQ(Host->CurrentRoute.Value(), KelvarraRoutes::Tutorial);
    EXPECT_EQ(Journal(), (std::vector<std::string> { "Tutorial.OnSetup" }));
    EXPECT_TRUE(Shows("NavigationTutorialModal")) << "the onboarding stays open over the tutorial";
    EXPECT_EQ(Preferences->GetInt("HasVisitedScanPage", 0), 1);
    EXPECT_EQ(Host->ArState.Value(), ARState::None) << "AR is neither tested nor started";

    // The tutorial hands back to the scan page: this visit skips it and scans.
    Navigate(KelvarraRoutes::Scan);
    Frames(1);
    EXPECT_EQ(Host->CurrentRoute.Value(), KelvarraRoutes::Scan);
    EXPECT_EQ(Host->ArState.Value(), ARState::Scanning);
    EXPECT_FALSE(Host->SkipTutorialOverride.Value());
    EXPECT_FALSE(ErrorShown());
    EXPECT_EQ(ShutterOpacity(), 100.0f);
    EXPECT_EQ(Find("modal")->ChildCount(), 1u) << "the onboarding is not opened a second time";
}

TEST_F(ScanTest, ALaterLaunchSkipsTheOnboardingAndStillShowsTheDueTutorial)
{
    // SkipTutorial is left unset, so the onboarding counts as seen while the tutorial is still
    // due.
    Preferences->SetInt("HasVisitedScanPage", 1);
    StartApp();
    Navigate(KelvarraRoutes::Scan);
    Frames(1);
    EXPECT_FALSE(Shows("NavigationTutorialModal"));
    EXPECT_EQ(Host->CurrentRoute.Value(), KelvarraRoutes::Tutorial);
    EXPECT_EQ(Host->ArState.Value(), ARState::None);

    // Set on the host, because the stored flags were already loaded by StartApp.
    Host->SkipTutorial.SetValue(true);
    Navigate(KelvarraRoutes::Home);
    Navigate(KelvarraRoutes::Scan);
    EXPECT_EQ(Host->CurrentRoute.Value(), KelvarraRoutes::Scan);
    EXPECT_EQ(Host->ArState.Value(), ARState::Scanning);
}

TEST_F(ScanTest, OnlyAUsableSessionStartsScanningOtherwiseTheErrorShows)
{
    struct Case {
        ARSessionState State;
        bool Usable;
    };
    const Case cases[] = {
        { ARSessionState::None, false },
        { ARSessionState::Unsupported, false },
        { ARSessionState::CheckingAvailability, false },
        { ARSessionState::NeedsInstall, false },
        { ARSessionState::Installing, false },
        { ARSessionState::Ready, true },
        { ARSessionState::Initializing, true },
        { ARSessionState::Tracking, true },
    };
    ReachScanning();
    for (const Case& c : cases) {
        SCOPED_TRACE(Platform::EnumName(c.State));
        // Leaves the scan page so that each case is a new visit. ReachScanning ended in Scanning,
        // so the None expected in the first case also shows that the state was reset.
        Navigate(KelvarraRoutes::Home);
        // Set again for each case, since a visit that starts scanning clears it and one that shows
        // the error must leave it alone.
        Host->SkipTutorialOverride.SetValue(true);
        Platform::ARSession::SetState(c.State);
        Navigate(KelvarraRoutes::Scan);
        Frames(1);
        EXPECT_EQ(Host->ArState.Value(), c.Usable ? ARState::Scanning : ARState::None);
        EXPECT_EQ(ErrorShown(), !c.Usable);
        EXPECT_EQ(Host->SkipTutorialOverride.Value(), !c.Usable) << "cleared only when scanning starts";
        EXPECT_EQ(ShutterOpacity(), 100.0f);
    }
}

TEST_F(ScanTest, TheCameraCoverLiftsOverOneSecondOnceTheCameraIsReady)
{
    ReachScanning();
    Frames(4);
    EXPECT_EQ(ShutterOpacity(), 100.0f) << "no frames yet";

    Host->CameraReady.SetValue(true);
    std::vector<float> opacities;
    // Ten frames of 0.1 s span the whole lift. After the first, p = 0.1, out-circ is sqrt(1 -
    // 0.9^2) = 0.436 and the opacity is 56.41.
    for (int i = 0; i < 10; ++i) {
        Frames(1, 0.1);
        opacities.push_back(ShutterOpacity());
    }
    // 100 x (1 - out-circ(p)): from 100, not 1.
    EXPECT_NEAR(opacities[0], 56.411f, 0.01f);
    // At p = 0.5, out-circ is sqrt(0.75) = 0.866, which leaves 13.4: most of the cover is gone by
    // half time.
    EXPECT_NEAR(opacities[4], 13.397f, 0.01f);
    EXPECT_NEAR(opacities[8], 0.501f, 0.01f);
    EXPECT_EQ(opacities[9], 0.0f);
}

TEST_F(ScanTest, TheCoverIsBackAtEveryVisitAndNothingLeftRunningUndoesIt)
{
    ReachScanning();
    // Kept as a pointer, because Find searches the document and the page's node is not there while
    // another page is shown.
    const auto shutter = Find("CameraShutter");
    Host->CameraReady.SetValue(true);
    // Half of the one-second lift, which brings the opacity to about 13.4, under the limit of 20.
    Frames(5, 0.1);
    ASSERT_LT(shutter->Resolved().Opacity, 20.0f);

    // Left halfway: the cleanup's cover stays, though the lift would have gone on for half a second.
    Navigate(KelvarraRoutes::Home);
    EXPECT_EQ(shutter->Resolved().Opacity, 100.0f);
    Frames(10, 0.1);
    EXPECT_EQ(shutter->Resolved().Opacity, 100.0f);

    // The camera still runs: the next visit shows it at once.
    Navigate(KelvarraRoutes::Scan);
    EXPECT_EQ(shutter->Resolved().Opacity, 0.0f);

    // The camera gets ready only after the page was left: nothing happens on the page.
    Host->CameraReady.SetValue(false);
    // The page is left before the camera gets ready, so the change arrives while another page is
    // shown. The 1.2 s of frames that follow would be enough for a full lift.
    Navigate(KelvarraRoutes::About);
    Host->CameraReady.SetValue(true);
    Frames(12, 0.1);
    EXPECT_EQ(shutter->Resolved().Opacity, 100.0f);
}

} // namespace
} // namespace ScanRoadTest
