/*
 * Checks the category pages behind the about page, first the lookup functions on their own and
 * then the page that uses them. The functions give the neighbour, description, image and name of a
 * category; the page shows these and moves between categories through two arrows. ExpectShown
 * compares the whole screen with the functions' results after a step. The chosen category outlives
 * a visit, so checks within a test build on the clicks before them.
 */
#include "Platform/Media/Texture2D.h"
#include "Platform/UI/Label.h"
#include "UserInterface/Kelvarra/Components/MoreInformationPageExtensions.h"
#include "UserInterface/Kelvarra/Components/PagesFixture.h"

#include <optional>

namespace PagesTest {
namespace {

using KelvarraUI::MoreInformationPage;
using KelvarraUI::MoreInformationPageExtensions;
using Platform::UI::Label;

TEST(MoreInformationPageExtensions, NextStopsAtBothEnds)
{
    struct Case {
        MoreInformationPage Page;
        Direction Step;
        std::optional<MoreInformationPage> Expected;
    };
    const Case cases[] = {
        { MoreInformationPage::Industrial, Direction::Previous, std::nullopt },
        { MoreInformationPage::Industrial, Direction::Next, MoreInformationPage::Agricultural },
        { MoreInformationPage::Agricultural, Direction::Previous, MoreInformationPage::Industrial },
        { MoreInformationPage::Agricultural, Direction::Next, MoreInformationPage::Cultural },
        { MoreInformationPage::Cultural, Direction::Previous, MoreInformationPage::Agricultural },
        { MoreInformationPage::Cultural, Direction::Next, std::nullopt },
        { static_cast<MoreInformationPage>(7), Direction::Next, std::nullopt },
        { static_cast<MoreInformationPage>(-1), Direction::Next, std::nullopt },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MoreInformationPageExtensions::Next(c.Page, c.Step), c.Expected)
            << static_cast<int>(c.Page) << " " << static_cast<int>(c.Step);
    }
    const auto unknown = static_cast<MoreInformationPage>(7);
    // An unknown category gives empty strings from all three lookups.
    EXPECT_EQ(MoreInformationPageExtensions::GetDescription(unknown), "");
    EXPECT_EQ(MoreInformationPageExtensions::GetImage(unknown), "");
    EXPECT_EQ(MoreInformationPageExtensions::ToString(unknown), "");
    EXPECT_EQ(MoreInformationPageExtensions::ToString(MoreInformationPage::Cultural), "Cultural");
}

class MoreInformationTest : public PagesFixture {
protected:
    // Passing through the about page makes sure the category page is left and entered again, even
    // when it is already showing.
    void Open()
    {
        Navigate(KelvarraRoutes::About);
        Navigate(KelvarraRoutes::About_MoreInformation);
    }
    static std::string ArrowName(const std::shared_ptr<Platform::UI::Element>& arrow) { return arrow->Q<Label>("Page-Name")->Text(); }

    // The category on screen and its arrows, as the page shows them.
    void ExpectShown(MoreInformationPage page, float leftOpacity, const std::string& leftName, float rightOpacity, const std::string& rightName)
    {
        const std::string name = MoreInformationPageExtensions::ToString(page);
        EXPECT_EQ(Host->PageName.Value(), name);
        EXPECT_EQ(Find<Label>("Title")->Text(), name);
        EXPECT_EQ(Find<Label>("Description")->Text(), MoreInformationPageExtensions::GetDescription(page));
        // The cast gives null when there is no background image or it is of another type; the
        // ASSERT then stops before the picture is used.
        const auto picture = std::dynamic_pointer_cast<Platform::Texture2D>(Find("Image")->Style().BackgroundImage);
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->Name, MoreInformationPageExtensions::GetImage(page));
        EXPECT_GT(picture->Width(), 0);

        const auto left = Find("Navigation-Left");
        const auto right = Find("Navigation-Right");
        EXPECT_EQ(left->Style().Opacity, leftOpacity) << name;
        EXPECT_EQ(right->Style().Opacity, rightOpacity) << name;
        EXPECT_EQ(ArrowName(left), leftName) << name;
        EXPECT_EQ(ArrowName(right), rightName) << name;
    }
};

TEST_F(MoreInformationTest, TheArrowsPageThroughTheThreeCategories)
{
    Open();
    EXPECT_TRUE(Host->HeaderVisible.Value());
    EXPECT_TRUE(Host->NavigationVisible.Value());
    // On the first category the left arrow is hidden and has not been given a name yet.
    ExpectShown(MoreInformationPage::Industrial, 0, "", 100, "Agricultural");

    // An arrow at opacity 0 is still in the tree and can be clicked; with no category before
    // Industrial, the click has to change nothing.
    Click("Navigation-Left");
    ExpectShown(MoreInformationPage::Industrial, 0, "", 100, "Agricultural");

    Click("Navigation-Right");
    ExpectShown(MoreInformationPage::Agricultural, 100, "Industrial", 100, "Cultural");
    Click("Navigation-Right");
    // A hidden arrow keeps its last name.
    ExpectShown(MoreInformationPage::Cultural, 100, "Agricultural", 0, "Cultural");
    Click("Navigation-Right");
    ExpectShown(MoreInformationPage::Cultural, 100, "Agricultural", 0, "Cultural");

    // Stepping back from the last category shows the right arrow again, so its opacity returns to
    // 100.
    Click("Navigation-Left");
    ExpectShown(MoreInformationPage::Agricultural, 100, "Industrial", 100, "Cultural");
}

TEST_F(MoreInformationTest, TheCategoryStaysAcrossVisitsAndEachClickMovesOnce)
{
    // Repeated visits would expose click handlers that pile up: with three of them, a single click
    // would run from Industrial to Cultural instead of stopping at Agricultural.
    for (int visit = 0; visit < 3; ++visit) {
        Open();
    }
    Click("Navigation-Right");
    EXPECT_EQ(Host->PageName.Value(), "Agricultural");
    Click("Navigation-Right");
    ASSERT_EQ(Host->PageName.Value(), "Cultural");

    Navigate(KelvarraRoutes::Home);
    Open();
    // The arrows come back too, including the name on the hidden right one.
    ExpectShown(MoreInformationPage::Cultural, 100, "Agricultural", 0, "Cultural");
}

} // namespace
} // namespace PagesTest
