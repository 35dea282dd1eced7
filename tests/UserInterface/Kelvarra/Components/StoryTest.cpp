/*
 * Walks the app from scanning to the story page and checks the route, the page title and whether
 * the screenshot button is open. The button's state is read as the resolved width of ExtraButtons,
 * which is zero while closed. Tests change the AR state or navigate directly, then run one frame
 * before looking.
 */
#include "ScanRoadScene.h"

#include "Platform/UI/Length.h"

#include <gtest/gtest.h>

namespace ScanRoadTest {
namespace {

class StoryTest : public ScanRoadScene {
protected:
    float ExtraButtonsWidth() const { return Find("ExtraButtons")->Resolved().Width; }
};

TEST_F(StoryTest, ThePlacedStoryOpensTheScreenshotButtonUntilThePageIsLeft)
{
    ReachScanning();
    EXPECT_EQ(ExtraButtonsWidth(), 0.0f);
    PlaqueFound();
    Frames(1);
    EXPECT_EQ(ExtraButtonsWidth(), 0.0f);

    ObjectPlaced();
    Frames(1);
    EXPECT_EQ(Host->CurrentRoute.Value(), KelvarraRoutes::Scan_Story);
    EXPECT_EQ(Host->PageName.Value(), "The Old Mill");
    EXPECT_TRUE(Host->HeaderVisible.Value());
    EXPECT_EQ(ExtraButtonsWidth(), Find("ScreenShotButton")->Resolved().Width);
    EXPECT_GT(ExtraButtonsWidth(), 0.0f);

    // Back to the tap-to-place page, which no longer fits the AR state and moves on to scanning.
    Click("BackButton");
    Frames(1);
    EXPECT_EQ(Host->CurrentRoute.Value(), KelvarraRoutes::Scan);
    EXPECT_FALSE(Host->SnapButtonVisible.Value());
    EXPECT_EQ(ExtraButtonsWidth(), 0.0f);
    EXPECT_FALSE(Shows("ToastNotificationModal"));
    // Going back drops Scan_Story from the history, and the move on from Scan_TapToPlace adds a
    // second Scan.
    const std::vector<KelvarraUI::RouteKey> expected { KelvarraRoutes::Splash, KelvarraRoutes::Scan, KelvarraRoutes::Scan_TapToPlace,
        KelvarraRoutes::Scan };
    EXPECT_EQ(History(), expected);
}

TEST_F(StoryTest, EnteredWhileNotManipulatingItKeepsTheButtonClosedAndMovesOnToTheScanPage)
{
    ReachScanning();
    PlaqueFound();
    Navigate(KelvarraRoutes::Scan_Story);
    Frames(1);
    EXPECT_EQ(Host->CurrentRoute.Value(), KelvarraRoutes::Scan);
    EXPECT_FALSE(Host->SnapButtonVisible.Value());
    EXPECT_EQ(ExtraButtonsWidth(), 0.0f);
}

TEST_F(StoryTest, WithoutAStoryThePageHasNoTitleAndStillOpensTheButton)
{
    ReachScanning();
    // Setting the state by hand skips the plaque, so Manipulating alone brings up the page while
    // no story is set.
    Host->ArState.SetValue(ARState::Manipulating);
    Frames(1);
    EXPECT_EQ(Host->CurrentRoute.Value(), KelvarraRoutes::Scan_Story);
    EXPECT_EQ(Host->PageName.Value(), "");
    EXPECT_TRUE(Host->SnapButtonVisible.Value());
}

} // namespace
} // namespace ScanRoadTest
