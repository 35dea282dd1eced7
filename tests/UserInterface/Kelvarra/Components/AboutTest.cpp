/*
 * Drives the about page through clicks and pointer events and checks the outcome in host state,
 * the key-value store and the list of opened addresses. Open has to run before a test touches the
 * page. The skip-tutorial flag is expected in the store, while the theme lives in host state and
 * leaves the store empty. Website clicks are checked against both the opened addresses and the
 * captured log.
 */
#include "Platform/UI/DropDown.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Toggle.h"
#include "Support/LogCapture.h"
#include "UserInterface/Kelvarra/Components/PagesFixture.h"

namespace PagesTest {
namespace {

using KelvarraUI::Theme;
using Platform::UI::DropDown;
using Platform::UI::Label;
using Platform::UI::Toggle;

class AboutTest : public PagesFixture {
protected:
    // Also used to come back after a click or Navigate has left the page. The ASSERT ends this
    // helper alone; the calling test runs on.
    void Open()
    {
        Navigate(KelvarraRoutes::About);
        Page = Shown<KelvarraUI::About>();
        ASSERT_TRUE(Page);
    }
    std::shared_ptr<Toggle> CheckBox() const { return Find<Toggle>("CheckBox"); }
    std::shared_ptr<DropDown> Themes() const { return Find<DropDown>("DropDown"); }

    // Kept so a test can change WebsiteAddress on the live component; Open assigns it anew on
    // every visit.
    std::shared_ptr<KelvarraUI::About> Page;
};

TEST_F(AboutTest, TheRowsLeadToTheirPages)
{
    const std::pair<const char*, KelvarraRoutes> rows[] = {
        { "MoreInformationOption", KelvarraRoutes::About_MoreInformation },
        { "TutorialOption", KelvarraRoutes::Tutorial },
        { "PrivacyPolicyOption", KelvarraRoutes::About_PrivacyPolicy },
    };
    for (const auto& [row, route] : rows) {
        // The click at the end of the previous round left the about page, so each row starts from
        // its own Open.
        Open();
        EXPECT_TRUE(Host->HeaderVisible.Value());
        EXPECT_TRUE(Host->NavigationVisible.Value());
        EXPECT_EQ(Host->PageName.Value(), "About") << "the route's own title";
        Click(row);
        EXPECT_EQ(Host->CurrentRoute.Value(), route) << row;
    }
}

TEST_F(AboutTest, TheSkipRowShowsAndStoresTheFlag)
{
    Open();
    EXPECT_FALSE(CheckBox()->Value());
    Click("SkipTutorialText");
    EXPECT_TRUE(CheckBox()->Value()) << "a click beside the checkbox toggles it once";
    EXPECT_TRUE(StoredSkipTutorial());
    Click(CheckBox());
    EXPECT_FALSE(CheckBox()->Value()) << "a click on the checkbox toggles it once";
    // The default of -1 tells a stored 0 from a missing entry, so unticking has to write the flag,
    // not just drop it.
    EXPECT_EQ(Store->GetInt("SkipTutorial", -1), 0);

    // The tutorial stores the flag as true when it is shown; the about page shows it ticked.
    Click("TutorialOption");
    Open();
    EXPECT_TRUE(CheckBox()->Value());
}

TEST_F(AboutTest, TheThemeChoiceIsAppStateOnly)
{
    Open();
    EXPECT_EQ(Themes()->Value(), "Dark");
    Themes()->SetValue("Light");
    EXPECT_EQ(Host->CurrentTheme.Value(), Theme::Light);
    Themes()->SetValue("Sepia");
    EXPECT_EQ(Host->CurrentTheme.Value(), Theme::Light) << "not a theme's name";

    Navigate(KelvarraRoutes::Home);
    Open();
    EXPECT_EQ(Themes()->Value(), "Light");
    EXPECT_TRUE(Store->Entries().empty()) << "nothing persisted";
}

// The drop-down as a finger uses it: it opens its list over the page, a tap on a choice takes it,
// a tap beside the list only closes it.
TEST_F(AboutTest, TheThemeIsChosenByTappingTheDropDownAndThenAChoice)
{
    Open();
    Click(Themes());
    ASSERT_TRUE(Themes()->IsOpen());
    std::shared_ptr<Label> light;
    // The choices share one element name, so the wanted one is picked by its text.
    for (const auto& choice : Document->Root()->Query<Label>(DropDown::ChoiceName)) {
        if (choice->Text() == "Light") {
            light = choice;
        }
    }
    ASSERT_TRUE(light) << "the layout's choices are listed";
    EXPECT_EQ(Document->Root()->Query<Label>(DropDown::ChoiceName).size(), 2U);
    Click(light);
    EXPECT_FALSE(Themes()->IsOpen());
    EXPECT_EQ(Themes()->Value(), "Light");
    EXPECT_EQ(Host->CurrentTheme.Value(), Theme::Light);

    // Beside the list, over another row: the list closes and the row is not followed.
    Click(Themes());
    ASSERT_TRUE(Themes()->IsOpen());
    const auto point = Middle(Find("PrivacyPolicyOption"));
    // The press goes to the document with a position and no target, so it tests what the open list
    // does with a tap that lands over a row.
    Document->SendPointerDown(1, point);
    Document->SendPointerUp(1, point);
    EXPECT_FALSE(Themes()->IsOpen());
    EXPECT_EQ(Host->CurrentRoute.Value(), KelvarraRoutes::About);
    EXPECT_EQ(Host->CurrentTheme.Value(), Theme::Light);

    // Leaving the page closes an open list.
    Click(Themes());
    ASSERT_TRUE(Themes()->IsOpen());
    Navigate(KelvarraRoutes::Home);
    EXPECT_FALSE(Document->Root()->Q(DropDown::OverlayName));
    EXPECT_TRUE(Store->Entries().empty()) << "nothing persisted";
}

TEST_F(AboutTest, TheWebsiteRowOpensOnlyAWebAddress)
{
    Open();
    Click("WebsiteOption");
    EXPECT_EQ(Opened, std::vector<std::string> { "https://kelvarra.example/" });

    for (const std::string address : { "file:///etc/passwd", "javascript:alert(1)", "-https://kelvarra.example/", "" }) {
        // The valid click above left its address here; without the clear the emptiness check would
        // fail.
        Opened.clear();
        Page->WebsiteAddress = address;
        // Made anew for each address so that Texts holds this click's message alone; for the empty
        // address the message ends right after the colon.
        Testing::LogCapture log;
        Click("WebsiteOption");
        EXPECT_TRUE(Opened.empty()) << address;
        EXPECT_EQ(log.Texts(), std::vector<std::string> { "LinkLabel URL is invalid, URL:" + address });
    }
}

} // namespace
} // namespace PagesTest
