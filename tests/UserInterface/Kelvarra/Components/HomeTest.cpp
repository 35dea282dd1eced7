/*
 * Tests the home page's story cards and the bottom sheet they open, from binding a story to
 * closing by button, drag or navigation. Layout data sources are resolved to stories, a card click
 * puts its story on the sheet, and the tests read the result from the card's translation, the
 * overlay's display and the label texts. The Drag helper needs the sheet opened first. Link clicks
 * end either in the opened-address list or in a logged message.
 */
#include "AR/Story.h"
#include "Platform/Services/ResourceStore.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/PointerDownEvent.h"
#include "Platform/UI/PointerMoveEvent.h"
#include "Platform/UI/PointerUpEvent.h"
#include "Support/LogCapture.h"
#include "UserInterface/Kelvarra/Components/PagesFixture.h"

#include <any>
#include <filesystem>
#include <ostream>

namespace PagesTest {
namespace {

using KelvarraAR::Story;
using Platform::UI::DisplayStyle;
using Platform::UI::Label;
using Platform::UI::Length;
using Platform::UI::Translation;

// Compared exactly, units included. A card dragged to Px(200) matches neither place, so it counts
// as neither open nor closed.
const Translation OpenPlace { Length::Px(0), Length::Px(0), 0 };
const Translation ClosedPlace { Length::Px(0), Length::Percent(110), 0 };
const std::string Dashes = "\u2013\u2013";

class HomeTest : public PagesFixture {
protected:
    // The resolver is installed before the base SetUp and the navigation, so it is in place by the
    // time the home page asks for its data.
    void SetUp() override
    {
        // The app's resolver: a card names its story asset.
        Platform::UI::LayoutDocument::SetDataSourceResolver([](std::string_view name) -> std::any {
            const auto text = Platform::ResourceStore::ReadText(name);
            std::string error;
            // The story's id is the file name without folder or extension: "Stories/Missing.json"
            // would give "Missing".
            auto story = text ? Story::FromJson(std::filesystem::path(name).stem().string(), *text, error) : nullptr;
            // The pointer is converted to shared_ptr<const Story> before it is stored because
            // any_cast matches the exact type. When reading or parsing fails, the plain name is
            // returned instead, which a card treats as having no story.
            return story ? std::any(std::shared_ptr<const Story>(std::move(story))) : std::any(std::string(name));
        });
        PagesFixture::SetUp();
        Navigate(KelvarraRoutes::Home);
    }
    // The resolver is set through a static call and would outlive this fixture, so it is cleared
    // once the base has torn down.
    void TearDown() override
    {
        PagesFixture::TearDown();
        Platform::UI::LayoutDocument::SetDataSourceResolver(nullptr);
    }

    std::shared_ptr<Platform::UI::Element> Card() const { return Find("Card"); }
    std::shared_ptr<Platform::UI::Element> FirstStoryCard() const { return Find("StoryCard"); }
    bool Shown(std::string_view name) const { return Find(name)->Style().Display != DisplayStyle::None; }
    std::string Text(std::string_view name) const { return Find<Label>(name)->Text(); }
    // Card position and overlay must agree. IsClosed is not the negation of this: with the card in
    // place but the overlay hidden, both are false.
    bool IsOpen() const { return Card()->Style().Translate == OpenPlace && Shown("Overlay"); }
    bool IsClosed() const { return Card()->Style().Translate == ClosedPlace && !Shown("Overlay"); }

    // Replaces the first card's story before clicking it, so a test can show any story without an
    // asset file.
    void OpenWith(std::shared_ptr<const Story> story)
    {
        FirstStoryCard()->SetDataSource(std::move(story));
        Click(FirstStoryCard());
    }

    static std::shared_ptr<const Story> MakeStory(std::string mapsLink, std::string websiteLink)
    {
        auto story = std::make_shared<Story>();
        story->DisplayName = "A Story";
        story->Description = "Its text.";
        story->MapsLink = std::move(mapsLink);
        story->WebsiteLink = std::move(websiteLink);
        return story;
    }

    struct Sample {
        // Seconds of frames before the sample.
        double After;
        // Pixels from the press point, not from the previous sample; positive is downwards.
        float Dy;
    };
    enum class Release { Up, Cancel };

    // Presses the handle, moves the pointer through the samples (offsets from the press), releases.
    void Drag(const std::vector<Sample>& samples, Release release)
    {
        const auto start = Middle(Find("HandleContainer"));
        Document->SendPointerDown(1, start);
        Platform::UI::Vector2 at = start;
        for (const Sample& sample : samples) {
            // With 0 no frame passes, so the move falls in the same frame as the press or the
            // sample before it.
            if (sample.After > 0) {
                StepAfter(sample.After);
            }
            at = { start.X, start.Y + sample.Dy };
            Document->SendPointerMove(1, at);
        }
        // Both endings use the last sampled position, so a release adds no movement of its own.
        if (release == Release::Up) {
            Document->SendPointerUp(1, at);
        } else {
            Document->SendPointerCancel(1, at);
        }
    }
};

TEST_F(HomeTest, TheSheetStartsClosedAndShowsDashesWithoutAStory)
{
    EXPECT_EQ(Host->PageName.Value(), "Welcome To Kel Varra");
    EXPECT_FALSE(Host->HeaderVisible.Value());
    EXPECT_TRUE(Host->NavigationVisible.Value());
    EXPECT_TRUE(IsClosed());
    EXPECT_EQ(Text("SheetTitle"), Dashes);
    EXPECT_EQ(Text("SheetDescription"), Dashes);
    EXPECT_FALSE(Shown("MapsLink"));
    EXPECT_FALSE(Shown("MoreInfo"));

    // MakeStory hands out a pointer to const, so the story is copied to get one whose fields can
    // be changed.
    auto blank = std::make_shared<Story>(*MakeStory("", ""));
    // A name of nothing but white space has to show the dashes, just like an empty one.
    blank->DisplayName = " \t ";
    blank->Description = "";
    OpenWith(blank);
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(Text("SheetTitle"), Dashes);
    EXPECT_EQ(Text("SheetDescription"), Dashes);
}

TEST_F(HomeTest, ACardOpensTheSheetWithItsStoryAndTheExitClosesIt)
{
    Click(FirstStoryCard());
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(Text("SheetTitle"), "The Old Mill");
    EXPECT_TRUE(Text("SheetDescription").starts_with("Built in 1862"));
    EXPECT_TRUE(Shown("MapsLink"));
    EXPECT_TRUE(Shown("MoreInfo"));

    Click("MoreInfo");
    EXPECT_EQ(Opened, std::vector<std::string> { "https://kelvarra.example/stories/old-mill" });

    Click("Exit");
    EXPECT_TRUE(IsClosed());
    // Closing hides the sheet but leaves the last story bound to it.
    EXPECT_EQ(Text("SheetTitle"), "The Old Mill");

    // Leaving with the sheet open: it is closed on return, with the same story bound.
    Click(Find<Platform::UI::Element>("StoriesList")->Query("StoryCard")[2]);
    ASSERT_TRUE(IsOpen());
    Navigate(KelvarraRoutes::About);
    Navigate(KelvarraRoutes::Home);
    EXPECT_TRUE(IsClosed());
    EXPECT_EQ(Text("SheetTitle"), "The Harbour Light");
}

TEST_F(HomeTest, ACardWithoutAStoryAndTheScanButton)
{
    // The same kind of value the resolver returns when a story can't be loaded: a string in place
    // of a story.
    FirstStoryCard()->SetDataSource(std::string("Stories/Missing.json"));
    Click(FirstStoryCard());
    EXPECT_TRUE(IsClosed());
    EXPECT_EQ(Text("SheetTitle"), Dashes);

    Click("ScanButton");
    EXPECT_EQ(Host->CurrentRoute.Value(), KelvarraRoutes::Scan);
}

struct DragCase {
    const char* Name;
    // Each sample's distance from the start, as a share of the card's height or, with Pixels, in
    // pixels (a flick is judged by its speed, whatever the card's height).
    std::vector<float> Distances;
    // Seconds between samples; 0 puts them all in one frame.
    double Interval;
    // Expected for a release and for a cancel alike; the two endings are judged by the same rule.
    bool Closes;
    bool Pixels { false };
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const DragCase& drag, std::ostream* os) { *os << drag.Name; }

// The bool chooses the ending, true for cancel, so the six drag cases make twelve tests.
class HomeDragTest : public HomeTest, public testing::WithParamInterface<std::tuple<DragCase, bool>> { };

TEST_P(HomeDragTest, AReleasedDragClosesWhenLongOrFastEnough)
{
    const auto& [drag, cancel] = GetParam();
    Click(FirstStoryCard());
    // The height read next must come from a finished layout, because the share-based distances are
    // multiplied by it.
    Document->UpdateLayout();
    const float height = Card()->Resolved().Height;
    // The longest flick covers 116 px, under a quarter of any card higher than 500 px, so its
    // distance can't be what closes the sheet.
    ASSERT_GT(height, 500.0f);

    std::vector<Sample> samples;
    for (const float distance : drag.Distances) {
        // At 0.5 s a sample, a tenth of a 1150 px card is 115 px, or 230 px/s, far below a throw,
        // so the slow cases test distance alone: 40 percent stays open and 50 percent closes. The
        // flicks climb through 580, 928, 1137 and 1262 px/s and cross 1200 at the fourth sample.
        samples.push_back({ drag.Interval, drag.Pixels ? distance : distance * height });
    }
    Drag(samples, cancel ? Release::Cancel : Release::Up);
    // Both states are checked, since a card left partway would be neither.
    EXPECT_EQ(IsClosed(), drag.Closes);
    EXPECT_EQ(IsOpen(), !drag.Closes);
    EXPECT_FALSE(Find("HandleContainer")->HasPointerCapture(1));
}

// The card is about 1150 px high; 0.026 of it is 30 px, so the flicks sample 1500 px/s.
INSTANTIATE_TEST_SUITE_P(Drags, HomeDragTest,
    testing::Combine(testing::Values(DragCase { "Slow40Percent", { 0.1f, 0.2f, 0.3f, 0.4f }, 0.5, false },
                         DragCase { "Slow50Percent", { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f }, 0.5, true },
                         DragCase { "Upwards", { -0.1f, -0.3f }, 0.5, false },
                         // 1450 px/s, smoothed from 0 by 0.4 a sample: 1262 after four, past the
                         // 1200 of a throw, and 1137 after three.
                         DragCase { "FlickOfFourSamples", { 29.0f, 58.0f, 87.0f, 116.0f }, 0.02, true, true },
                         DragCase { "FlickOfThreeSamples", { 29.0f, 58.0f, 87.0f }, 0.02, false, true },
                         DragCase { "SameTimeStamp", { 0.1f }, 0.0, false }),
        testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<DragCase, bool>>& info) {
        // Gives names such as Slow40PercentReleased. GoogleTest needs them unique and free of
        // spaces and punctuation.
        return std::string(std::get<0>(info.param).Name) + (std::get<1>(info.param) ? "Cancelled" : "Released");
    });

TEST_F(HomeTest, TheCardFollowsThePointerDownwardsOnly)
{
    Click(FirstStoryCard());
    const auto start = Middle(Find("HandleContainer"));
    Document->SendPointerDown(1, start);
    StepAfter(0.5);
    Document->SendPointerMove(1, { start.X, start.Y + 200 });
    EXPECT_EQ(Card()->Style().Translate, (Translation { Length::Px(0), Length::Px(200), 0 }));
    StepAfter(0.5);
    // 300 px above the press point, yet the card stops at its open place instead of rising past
    // it.
    Document->SendPointerMove(1, { start.X, start.Y - 300 });
    EXPECT_EQ(Card()->Style().Translate, OpenPlace);
    Document->SendPointerUp(1, { start.X, start.Y - 300 });
    EXPECT_TRUE(IsOpen());
}

TEST_F(HomeTest, LeavingDuringADragKeepsTheSheetWorkingOnTheNextVisit)
{
    Click(FirstStoryCard());
    const auto start = Middle(Find("HandleContainer"));
    Document->SendPointerDown(1, start);
    StepAfter(0.5);
    Document->SendPointerMove(1, { start.X, start.Y + 200 });

    // The pointer is still down here and no release is ever sent, so the page itself has to drop
    // the drag when it is left.
    Navigate(KelvarraRoutes::About);
    Navigate(KelvarraRoutes::Home);
    EXPECT_TRUE(IsClosed());
    Click(FirstStoryCard());
    EXPECT_TRUE(IsOpen());
    Click("Exit");
    EXPECT_TRUE(IsClosed());
}

TEST_F(HomeTest, APressOnTheHandleOfTheClosedSheetStartsNoDrag)
{
    const auto handle = Find("HandleContainer");
    // The events are sent straight to the handle, so they arrive whatever lies at that position on
    // the screen.
    Platform::UI::PointerDownEvent down(1, { 540, 100 });
    handle->SendEvent(down);
    StepAfter(0.02);
    // 300 px in 0.02 s is 15000 px/s, far beyond a throw, so a drag wrongly begun here would show
    // up in the checks below.
    Platform::UI::PointerMoveEvent move(1, { 540, 400 });
    handle->SendEvent(move);
    EXPECT_TRUE(IsClosed());
    Platform::UI::PointerUpEvent up(1, { 540, 400 });
    handle->SendEvent(up);
    EXPECT_TRUE(IsClosed());

    // Opened afterwards, the sheet is not thrown by that earlier press.
    Click(FirstStoryCard());
    EXPECT_TRUE(IsOpen());
}

// Shown and Opens are separate because any link that isn't blank shows its button, while only a
// web URL with a host is opened.
struct LinkCase {
    const char* Name;
    std::string Link;
    bool Shown;
    bool Opens;
};

void PrintTo(const LinkCase& link, std::ostream* os) { *os << link.Name; }

class HomeLinkTest : public HomeTest, public testing::WithParamInterface<LinkCase> { };

TEST_P(HomeLinkTest, BothLinksAreShownWhenSetAndOpenOnlyWebUrls)
{
    const LinkCase& link = GetParam();
    // The same link is tried in both fields. The other field stays empty, so its button must be
    // hidden.
    for (const bool maps : { true, false }) {
        const std::string button = maps ? "MapsLink" : "MoreInfo";
        const std::string other = maps ? "MoreInfo" : "MapsLink";
        Opened.clear();
        OpenWith(maps ? MakeStory(link.Link, "") : MakeStory("", link.Link));
        EXPECT_EQ(Shown(button), link.Shown) << button;
        EXPECT_FALSE(Shown(other)) << other;
        if (link.Shown) {
            Testing::LogCapture log;
            Click(button);
            EXPECT_EQ(Opened, link.Opens ? std::vector<std::string> { link.Link } : std::vector<std::string> {}) << button;
            EXPECT_EQ(log.Texts(),
                link.Opens ? std::vector<std::string> {} : std::vector<std::string> { "LinkLabel URL is invalid, URL:" + link.Link })
                << button;
        }
        // Closes the sheet so that the next round opens it afresh from the card.
        Click("Exit");
    }
}

INSTANTIATE_TEST_SUITE_P(Links, HomeLinkTest,
    testing::Values(LinkCase { "Https", "https://kelvarra.example/map?place=old-mill", true, true },
        LinkCase { "HttpUpperCase", "HTTP://kelvarra.example/", true, true },
        LinkCase { "Empty", "", false, false },
        LinkCase { "WhiteSpace", " \t\n", false, false },
        LinkCase { "UnicodeWhiteSpace", "\u00a0\u2003", false, false },
        LinkCase { "Mail", "mailto:trail@kelvarra.example", true, false },
        LinkCase { "RelativePath", "stories/old-mill", true, false },
        LinkCase { "NoHost", "https://", true, false }),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace PagesTest
