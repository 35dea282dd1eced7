/*
 * Checks the tutorial: paging with the arrows, the stored skip flag, content folders with one page
 * or none, and the videos that go with the pages. A shared fixture opens the tutorial from the
 * scan page, so that leaving by the last arrow has a page to go back to. The folder tests swap the
 * resource root before the app is set up, and the video tests step the frame loop and compare the
 * picture on the page with the player's clip.
 */
#include "Platform/Media/Texture2D.h"
#include "Platform/Media/VideoPlayer.h"
#include "Platform/Services/ResourceStore.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Toggle.h"
#include "Support/LogCapture.h"
#include "Top/VideoCacheTestSupport.h"
#include "UserInterface/Kelvarra/Components/PagesFixture.h"

#include <filesystem>

namespace PagesTest {
namespace {

using KelvarraUI::TutorialPage;
using Platform::UI::DisplayStyle;
using Platform::UI::Label;
using Platform::UI::Toggle;

class TutorialTest : public PagesFixture {
protected:
    void OpenFromScan()
    {
        Navigate(KelvarraRoutes::Scan);
        Navigate(KelvarraRoutes::Tutorial);
    }
    std::string Description() const { return Find<Label>("Description")->Text(); }
    // An element without an inline opacity counts as fully visible.
    float LeftOpacity() const { return Find("Navigation-Left")->Style().Opacity.value_or(1.0f); }
    bool OptionShown() const { return Find("SkipTutorialOption")->Style().Display != DisplayStyle::None; }
    std::shared_ptr<Toggle> CheckBox() const { return Find<Toggle>("CheckBox"); }

    // Loaded while the fixture is constructed, which is before SetUp. In TutorialFolderTest this
    // still reads the previous root, so that test loads its own list.
    const std::vector<std::shared_ptr<const TutorialPage>> Pages { TutorialPage::LoadAll() };
};

TEST_F(TutorialTest, TheArrowsPageThroughAndTheLastNextArrowGoesBack)
{
    // Guards the indexing of Pages below.
    ASSERT_EQ(Pages.size(), 2u);
    OpenFromScan();
    EXPECT_TRUE(Host->HeaderVisible.Value());
    EXPECT_TRUE(Host->SkipTutorialOverride.Value());
    EXPECT_EQ(Host->PageName.Value(), "Tutorial");
    EXPECT_EQ(Description(), Pages[0]->Description);
    EXPECT_EQ(LeftOpacity(), 0.0f);
    EXPECT_FALSE(OptionShown());

    Click("Navigation-Left");
    EXPECT_EQ(Description(), Pages[0]->Description) << "no page before the first";

    Click("Navigation-Right");
    EXPECT_EQ(Description(), Pages[1]->Description);
    EXPECT_EQ(LeftOpacity(), 1.0f);
    EXPECT_TRUE(OptionShown());
    EXPECT_EQ(Host->PageName.Value(), "Tutorial");

    Click("Navigation-Left");
    EXPECT_EQ(Description(), Pages[0]->Description);
    EXPECT_EQ(LeftOpacity(), 0.0f);
    EXPECT_FALSE(OptionShown());

    // The first click reaches the last page, and the second one leaves the tutorial for the page
    // it was opened from.
    Click("Navigation-Right");
    Click("Navigation-Right");
    EXPECT_EQ(Host->CurrentRoute.Value(), KelvarraRoutes::Scan);
    EXPECT_FALSE(Host->ShouldShowTutorial.Value()) << "the scan page is not sent back to the tutorial on this visit";
}

TEST_F(TutorialTest, EveryVisitStartsOnTheFirstPage)
{
    OpenFromScan();
    Click("Navigation-Right");
    ASSERT_EQ(Description(), Pages[1]->Description);

    Navigate(KelvarraRoutes::About);
    Navigate(KelvarraRoutes::Tutorial);
    EXPECT_EQ(Description(), Pages[0]->Description);
    EXPECT_EQ(LeftOpacity(), 0.0f);
    EXPECT_FALSE(OptionShown());
}

TEST_F(TutorialTest, ShowingTheTutorialStoresTheSkipFlagAndTheLastPageCanUntickIt)
{
    ASSERT_FALSE(Store->HasKey("SkipTutorial"));
    OpenFromScan();
    EXPECT_TRUE(StoredSkipTutorial()) << "stored at once";
    EXPECT_TRUE(Host->SkipTutorial.Value());

    Click("Navigation-Right");
    ASSERT_TRUE(OptionShown());
    EXPECT_TRUE(CheckBox()->Value());

    // If the click were handled by both the checkbox and the row around it, the two toggles would
    // cancel out and the box would stay ticked.
    Click(CheckBox());
    EXPECT_FALSE(CheckBox()->Value()) << "a click on the checkbox toggles it once";
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Store->GetInt("SkipTutorial", -1), 0);

    // Leaving the last page stores true again.
    Click("Navigation-Left");
    EXPECT_TRUE(StoredSkipTutorial());

    Click("Navigation-Right");
    EXPECT_TRUE(CheckBox()->Value()) << "the checkbox follows the flag";
    Click("SkipTutorialText");
    EXPECT_FALSE(CheckBox()->Value()) << "a click beside the checkbox toggles it once";
    EXPECT_EQ(Store->GetInt("SkipTutorial", -1), 0);
    Click("SkipTutorialText");
    EXPECT_TRUE(CheckBox()->Value());
    EXPECT_TRUE(StoredSkipTutorial());

    // Unticked on the last page and left from there: the flag stays false.
    Click(CheckBox());
    Click("Navigation-Right");
    EXPECT_EQ(Host->CurrentRoute.Value(), KelvarraRoutes::Scan);
    EXPECT_EQ(Store->GetInt("SkipTutorial", -1), 0);
}

// A content root that holds the real layouts, clips and images, and the given tutorial pages.
struct FolderCase {
    const char* Name;
    std::vector<const char*> Pages;
    bool ExpectWarning;
};

class TutorialFolderTest : public TutorialTest, public testing::WithParamInterface<FolderCase> {
protected:
    void SetUp() override
    {
        const auto real = Platform::ResourceStore::Root();
        for (const char* folder : { "Layouts", "Styles", "Videos", "Images" }) {
            // These folders are linked whole, while TutorialPages is a directory of its own, so
            // that each case decides which pages it holds.
            std::filesystem::create_directory_symlink(real / folder, _root.Path() / folder);
        }
        std::filesystem::create_directory(_root.Path() / "TutorialPages");
        for (const char* page : GetParam().Pages) {
            std::filesystem::copy_file(real / "TutorialPages" / page, _root.Path() / "TutorialPages" / page);
        }
        _previousRoot = real;
        // The root has to change before the base set-up, which starts the app and with it the
        // check for missing pages. The other way round, the warning would depend on the real
        // folder.
        Platform::ResourceStore::SetRoot(_root.Path());
        TutorialTest::SetUp();
    }
    void TearDown() override
    {
        // The app is taken down while the temporary root is still in place, and the previous root
        // returns after that.
        TutorialTest::TearDown();
        Platform::ResourceStore::SetRoot(_previousRoot);
    }

    // Constructed before SetUp runs, so it also catches what is logged during start-up.
    Testing::LogCapture Log;

private:
    Testing::TemporaryFolder _root;
    std::filesystem::path _previousRoot;
};

TEST_P(TutorialFolderTest, ASinglePageOrNoneIsTheLastPage)
{
    // Comparing with the expected flag also proves that a folder with one page logs no such
    // warning.
    EXPECT_EQ(Log.Contains("[Tutorial] There are no tutorial pages in the resource folder TutorialPages"), GetParam().ExpectWarning);
    const auto pages = TutorialPage::LoadAll();
    ASSERT_EQ(pages.size(), GetParam().Pages.size());
    OpenFromScan();
    // With no pages the description is empty, yet the tutorial still acts as if on its last page:
    // the option shows, the flag is stored and the right arrow leaves.
    EXPECT_EQ(Description(), pages.empty() ? std::string() : pages[0]->Description);
    EXPECT_EQ(LeftOpacity(), 0.0f);
    EXPECT_TRUE(OptionShown());
    EXPECT_TRUE(StoredSkipTutorial());

    Click("Navigation-Right");
    EXPECT_EQ(Host->CurrentRoute.Value(), KelvarraRoutes::Scan);
}

INSTANTIATE_TEST_SUITE_P(Folders, TutorialFolderTest,
    testing::Values(FolderCase { "OnePage", { "02_PlaceObject.json" }, false }, FolderCase { "NoPage", {}, true }),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.Name); });

class TutorialVideoTest : public TutorialTest {
protected:
    bool WithVideoCache() const override { return true; }

    std::shared_ptr<Platform::VideoPlayer> Player() const
    {
        // Destroyed objects can still be in the list, so they are skipped. The result is null when
        // no live player exists.
        for (const auto& object : Platform::FrameLoop::Instance().GameObjects()) {
            if (object->Name() == "VideoPlayer" && !object->IsDestroyed()) {
                return object->GetComponent<Platform::VideoPlayer>();
            }
        }
        return nullptr;
    }
    std::shared_ptr<Platform::ITexture> Picture() const
    {
        const auto video = Find("Video");
        // Null unless the Video element holds exactly one child, whose background is the picture.
        return video && video->ChildCount() == 1 ? video->ChildAt(0)->Style().BackgroundImage : nullptr;
    }
    std::string PlaceholderShown() const
    {
        // A missing picture, or one that is not a Texture2D, gives an empty name.
        const auto texture = std::dynamic_pointer_cast<Platform::Texture2D>(Picture());
        return texture ? texture->Name : std::string();
    }
    // The live picture is the frame the player is at, of the clip of that name.
    bool ShowsPlayersFrame(std::string_view clipName) const
    {
        // The checks run from left to right, so a missing player or clip, or a frame below 0,
        // gives false before any file is compared.
        const auto player = Player();
        return player && player->Clip() && player->Clip()->Name() == clipName && player->Frame() >= 0
            && Testing::ShowsFileFrame(Picture(), *player->Clip(), player->Frame());
    }
    static constexpr double Frame15 = 1.0 / 15.0;
};

TEST_F(TutorialVideoTest, ThePagesPlayTheirVideosAndLeavingPauses)
{
    // Set up with the route table, before any page is shown.
    Steps(3, Frame15);
    ASSERT_TRUE(Player());
    ASSERT_TRUE(Player()->Clip());
    EXPECT_EQ(Player()->Clip()->Name(), "Tutorial_ScanIntro");
    EXPECT_TRUE(Player()->IsPlaying());

    OpenFromScan();
    // Read before any step: a page starts on its placeholder, and the live picture replaces it
    // during the steps that follow.
    EXPECT_EQ(PlaceholderShown(), "VideoPlaceholder_Tutorial_ScanIntro") << "the page's Video element holds the cache's picture";
    Steps(4, Frame15);
    EXPECT_TRUE(ShowsPlayersFrame("Tutorial_ScanIntro"));

    Click("Navigation-Right");
    EXPECT_EQ(PlaceholderShown(), "VideoPlaceholder_Tutorial_PlaceLoop");
    Steps(4, Frame15);
    ASSERT_TRUE(ShowsPlayersFrame("Tutorial_PlaceLoop"));
    // Remembered so that the steps on the About page can show that the player stands still.
    const int frame = Player()->Frame();

    Navigate(KelvarraRoutes::About);
    EXPECT_FALSE(Player()->IsPlaying());
    Steps(4, Frame15);
    EXPECT_EQ(Player()->Frame(), frame) << "paused";

    Navigate(KelvarraRoutes::Tutorial);
    EXPECT_EQ(Player()->Clip()->Name(), "Tutorial_ScanIntro");
    EXPECT_EQ(PlaceholderShown(), "VideoPlaceholder_Tutorial_ScanIntro");
    Steps(4, Frame15);
    EXPECT_TRUE(ShowsPlayersFrame("Tutorial_ScanIntro"));
}

} // namespace
} // namespace PagesTest
