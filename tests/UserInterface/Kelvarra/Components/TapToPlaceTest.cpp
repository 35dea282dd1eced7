/*
 * Checks the tap-to-place page: its title comes from the found story, and its searching notice is
 * a toast that stays open until the page is left. Tests bring the page up through the AR state or
 * by direct navigation, and one frame lets the app react before the route and the toast are read.
 */
#include "ScanRoadScene.h"

#include "Platform/UI/Label.h"

#include <gtest/gtest.h>

namespace ScanRoadTest {
namespace {

class TapToPlaceTest : public ScanRoadScene {
protected:
    std::shared_ptr<Element> Toast() const { return Find("ToastNotificationModal"); }
    std::string ToastText() const { return Find("ToastNotificationModal")->Q<Platform::UI::Label>("Text")->Text(); }
};

TEST_F(TapToPlaceTest, AFoundPlaqueShowsTheStoryTitleAndTheSearchingNoticeUntilTheObjectIsPlaced)
{
    ReachScanning();
    PlaqueFound();
    Frames(1);

    EXPECT_EQ(Host->CurrentRoute.Value(), KelvarraRoutes::Scan_TapToPlace);
    EXPECT_TRUE(Host->HeaderVisible.Value());
    EXPECT_TRUE(Host->NavigationVisible.Value());
    EXPECT_EQ(Host->PageName.Value(), "The Old Mill");
    EXPECT_EQ(Find("Header")->Q<Platform::UI::Label>("Title")->Text(), "The Old Mill");
    // Stops the test if there is no toast, since ToastText dereferences the element it finds.
    ASSERT_TRUE(Toast());
    EXPECT_EQ(ToastText(), "Searching for surfaces");
    EXPECT_TRUE(Find("DialogBox")->HasClass("toast-loading"));

    // Delay 0: the notice stays however long the surface search takes.
    Frames(100, 0.25);
    ASSERT_TRUE(Toast());
    EXPECT_EQ(Find("DialogBox")->Resolved().Opacity, 1.0f);

    ObjectPlaced();
    Frames(1);
    EXPECT_EQ(Host->CurrentRoute.Value(), KelvarraRoutes::Scan_Story);
    EXPECT_FALSE(Toast()) << "leaving the page closes the notice";
    EXPECT_TRUE(Host->SnapButtonVisible.Value());
}

TEST_F(TapToPlaceTest, EnteredWhileNotPlacingItMovesOnToTheScanPageWithoutANotice)
{
    ReachScanning();
    // A story alone does not hold the page: the state is still Scanning, not Placing, so the next
    // frame moves on to Scan.
    Host->CurrentStory.SetValue(MakeStory("The Old Mill"));
    Navigate(KelvarraRoutes::Scan_TapToPlace);
    Frames(1);
    EXPECT_EQ(Host->CurrentRoute.Value(), KelvarraRoutes::Scan);
    EXPECT_FALSE(Toast());
    EXPECT_EQ(Host->ArState.Value(), ARState::Scanning);
}

TEST_F(TapToPlaceTest, WithoutAStoryThePageHasNoTitleAndStillWorks)
{
    ReachScanning();
    Host->ArState.SetValue(ARState::Placing);
    Frames(1);
    EXPECT_EQ(Host->CurrentRoute.Value(), KelvarraRoutes::Scan_TapToPlace);
    EXPECT_EQ(Host->PageName.Value(), "");
    ASSERT_TRUE(Toast());
    EXPECT_EQ(ToastText(), "Searching for surfaces");
}

} // namespace
} // namespace ScanRoadTest
