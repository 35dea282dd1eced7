/*
 * Runs the scan flow and checks when the header is visible, what title it carries and how its back
 * button changes the route history. The scene's helpers raise AR events, and Frames(1) lets the
 * app react before the header is read.
 */
#include "ScanRoadScene.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/StyleKeywords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ScanRoadTest {
namespace {

using Platform::UI::DisplayStyle;

class HeaderTest : public ScanRoadScene {
protected:
    bool HeaderShown() const { return Find("Header")->Style().Display != DisplayStyle::None; }
    std::string Title() const { return Find("Header")->Q<Platform::UI::Label>("Title")->Text(); }
};

TEST_F(HeaderTest, ShowsThePageTitleWhereThePageAsksForIt)
{
    ReachScanning();
    EXPECT_FALSE(HeaderShown());
    EXPECT_EQ(Title(), "Scan");

    PlaqueFound();
    Frames(1);
    EXPECT_TRUE(HeaderShown());
    EXPECT_EQ(Title(), "The Old Mill");
    // No frame runs between this change and the check, so the title has to follow the host value
    // at once.
    Host->PageName.SetValue("Renamed");
    EXPECT_EQ(Title(), "Renamed");

    Navigate(KelvarraRoutes::Home);
    EXPECT_FALSE(HeaderShown());
}

TEST_F(HeaderTest, TheBackButtonGoesBackOnlyFromTheThirdHistoryEntryOn)
{
    // Both flags are set before StartApp so that the app already finds them when it starts.
    Preferences->SetInt("HasVisitedScanPage", 1);
    Preferences->SetInt("SkipTutorial", 1);
    StartApp();
    PlaqueFound();
    Frames(1);
    ASSERT_TRUE(HeaderShown());
    Click("BackButton");
    EXPECT_EQ(Host->CurrentRoute.Value(), KelvarraRoutes::Scan_TapToPlace) << "the first page after the splash page is the floor";

    // Back from the story page to the tap-to-place page, which moves on to scanning.
    ObjectPlaced();
    Frames(1);
    Click("BackButton");
    // The story entry is gone from the history and scanning has taken the third place, after the
    // tap-to-place page.
    const std::vector<KelvarraUI::RouteKey> expected { KelvarraRoutes::Splash, KelvarraRoutes::Scan_TapToPlace, KelvarraRoutes::Scan };
    EXPECT_EQ(History(), expected);
    EXPECT_EQ(Host->ArState.Value(), ARState::Scanning);
}

} // namespace
} // namespace ScanRoadTest
