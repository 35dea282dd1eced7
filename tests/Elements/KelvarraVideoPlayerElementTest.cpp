/*
 * Checks a UI element that plays prepared clips by name. Clips go into the element's table through
 * PrepareVideo or PrepareVideos, Play first shows the placeholder as the background of its first
 * child, and after some frames a render texture takes over. The fixture builds elements from a
 * layout or with Create, then moves time by hand with Steps, so a frame number can be predicted
 * exactly. Counting the live objects named "VideoPlayer" shows when players begin and end, and the
 * captured log shows which calls were turned down.
 */
#include "Elements/KelvarraVideoPlayerElement.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/UI/LayoutDocument.h"
#include "Support/LogCapture.h"
#include "Top/VideoCacheTestSupport.h"
#include "VideoCache.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Platform::VideoClip;
using Platform::UI::Element;
using Platform::UI::Length;
using Testing::FrameShown;
using Testing::LiveObjectsNamed;
using Testing::MakeEntry;

class KelvarraVideoPlayerElementTest : public Testing::LoopFixture {
protected:
    void SetUp() override
    {
        LoopFixture::SetUp();
        // The layout parsed in CloneLayout names the element by its tag, so the type has to be
        // registered before a test clones it.
        KelvarraVideoPlayerElement::Register();
    }

    // Two video elements, declared as a layout declares them.
    std::shared_ptr<Element> CloneLayout()
    {
        const auto layout = Platform::UI::LayoutDocument::Parse("VideoTest", R"(<Layout>
            <KelvarraVideoPlayerElement name="Sized" width="400" height="300"/>
            <KelvarraVideoPlayerElement name="Plain"/>
        </Layout>)");
        // The returned root owns both elements; a test must hold it, or hold the elements
        // themselves, while it uses them.
        return layout->CloneTree();
    }
    // The picture sits on the first child, not on the element itself, so this reads the child's
    // style.
    static std::shared_ptr<Platform::ITexture> Background(const std::shared_ptr<KelvarraVideoPlayerElement>& element)
    {
        return element->ChildAt(0)->Style().BackgroundImage;
    }
    // Gives no value while the background is still a placeholder or thumbnail, so a still picture
    // is never mistaken for a played frame.
    static std::optional<int> Shown(const std::shared_ptr<KelvarraVideoPlayerElement>& element, std::string_view clip)
    {
        return std::dynamic_pointer_cast<Platform::RenderTexture>(Background(element)) ? FrameShown(Background(element), clip)
                                                                                        : std::nullopt;
    }

    // Clip A has three frames and clip B two, at ten a second, so a step of 0.1 s moves playback
    // on by one frame.
    std::shared_ptr<const VideoClip> ClipA { Testing::VideoFrameCode::Clip("A", 40, 40, 3, 10.0) };
    std::shared_ptr<const VideoClip> ClipB { Testing::VideoFrameCode::Clip("B", 40, 60, 2, 10.0) };
};

// The width and height attributes change what Width() and Height() report, while the style stays
// at 750 x 1080 for both elements. "Plain" has no attributes and reports the same 750 x 1080.
TEST_F(KelvarraVideoPlayerElementTest, ALayoutDeclaresItWithWidthAndHeightThatOnlySetTheReportedSize)
{
    const auto root = CloneLayout();
    const auto sized = root->Q<KelvarraVideoPlayerElement>("Sized");
    const auto plain = root->Q<KelvarraVideoPlayerElement>("Plain");
    ASSERT_TRUE(sized && plain);
    EXPECT_EQ(sized->Width(), 400);
    EXPECT_EQ(sized->Height(), 300);
    EXPECT_EQ(plain->Width(), 750);
    EXPECT_EQ(plain->Height(), 1080);

    for (const auto& element : { sized, plain }) {
        EXPECT_EQ(element->Style().Width, Length::Px(750));
        EXPECT_EQ(element->Style().Height, Length::Px(1080));
        ASSERT_EQ(element->ChildCount(), 1u);
        const auto& style = element->ChildAt(0)->Style();
        EXPECT_EQ(style.Width, Length::Percent(100));
        EXPECT_EQ(style.Height, Length::Percent(100));
        EXPECT_EQ(style.Position, Platform::UI::PositionStyle::Relative);
        EXPECT_EQ(style.BorderTopLeftRadius, 20.0f);
        EXPECT_EQ(style.BorderBottomRightRadius, 20.0f);
    }
    // One player for each of the two elements, present before anything is prepared or played.
    EXPECT_EQ(LiveObjectsNamed("VideoPlayer"), 2);

    // Through the interface, the size and the completion event.
    IKelvarraVideoPlayerElement& video = *sized;
    video.SetWidth(10);
    EXPECT_EQ(sized->Width(), 10);
    auto subscription = video.SubscribeVideoCompleted([] { });
    EXPECT_EQ(sized->OnVideoCompleted.Count(), 1u);
    subscription.Unsubscribe();
    EXPECT_EQ(sized->OnVideoCompleted.Count(), 0u);
}

TEST_F(KelvarraVideoPlayerElementTest, EachElementPlaysItsOwnClipsFromItsOwnTable)
{
    const auto root = CloneLayout();
    const auto sized = root->Q<KelvarraVideoPlayerElement>("Sized");
    const auto plain = root->Q<KelvarraVideoPlayerElement>("Plain");
    const auto placeholder = Platform::Texture2D::Create(2, 2);
    sized->PrepareVideo(MakeEntry(ClipA, placeholder));
    plain->PrepareVideo(MakeEntry(ClipB, Platform::Texture2D::Create(2, 2)));
    // This cache knows clip B under the same name. It is here to show that "sized", which was
    // given A alone, does not find B through it.
    const auto cache = Platform::GameObject::Create("VideoCache")->AddComponent<VideoCache>();
    cache->PrepareVideo(MakeEntry(ClipB, Platform::Texture2D::Create(2, 2)));

    Testing::LogCapture log;
    sized->Play("A");
    // The placeholder is visible at once, before a single frame of the loop has run.
    EXPECT_EQ(Background(sized), placeholder);
    plain->Play("B");
    // An unknown name is logged and leaves the current playback alone: A goes on below and still
    // completes.
    sized->Play("B");
    EXPECT_EQ(log.Texts(), std::vector<std::string> { "[KVVideoPlayerElement] No VideoEntry prepared for name B." })
        << "the cache's table is not the element's";
    int completions = 0;
    sized->OnVideoCompleted.Subscribe([&] { ++completions; });

    Steps(2, 0.1);
    EXPECT_EQ(Shown(sized, "A"), 0);
    EXPECT_EQ(Shown(plain, "B"), 0);
    EXPECT_EQ(Background(sized)->Width(), 750) << "its target has the constructor's size";
    // Playback loops. From frame 0, four steps lead through 1, 2, 0 and 1, so frame 1 is showing
    // and the end has been passed once.
    Steps(3 + 1, 0.1);
    EXPECT_EQ(Shown(sized, "A"), 1);
    EXPECT_EQ(completions, 1);
}

// An entry without a placeholder gets a thumbnail captured from its clip, which takes a few
// frames. A second entry of the same name is dropped even though it brings a placeholder of its
// own.
TEST_F(KelvarraVideoPlayerElementTest, CapturesThumbnailsAndKeepsTheFirstEntryOfAName)
{
    const auto element = KelvarraVideoPlayerElement::Create();
    const auto authored = MakeEntry(ClipB);
    const std::vector<std::shared_ptr<VideoEntry>> entries { authored, MakeEntry(ClipB, Platform::Texture2D::Create(2, 2)) };
    Testing::LogCapture log;
    element->PrepareVideos(entries);
    EXPECT_EQ(log.Texts(),
        (std::vector<std::string> { "[KVVideoPlayerElement] Preapring VideoEntry for name: B", "[KVVideoPlayerElement] Preapring VideoEntry for name: B",
            "[KVVideoPlayerElement] VideoEntry already prepared for name B; keeping the first." }));
    log.Clear();
    // The capture has not had a frame to run yet, so there is no picture to show and the element
    // logs that.
    element->Play(std::shared_ptr<const VideoEntry>(authored));
    EXPECT_EQ(log.Texts(), std::vector<std::string> { "[KVVideoPlayerElement] VideoEntry does not have a LoadingPlaceHolder." });
    Steps(2, 0.1);
    // The capture used a player of its own and has ended it by now; the one left belongs to the
    // element.
    EXPECT_EQ(LiveObjectsNamed("VideoPlayer"), 1);

    element->Play("B");
    const auto thumbnail = std::dynamic_pointer_cast<Platform::Texture2D>(Background(element));
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->Width(), 40);
    EXPECT_EQ(thumbnail->Height(), 60);
    EXPECT_EQ(FrameShown(thumbnail, "B"), 0);
    // The thumbnail is kept by the element and is not written back into the caller's entry.
    EXPECT_EQ(authored->LoadingPlaceHolder, nullptr);

    log.Clear();
    element->Play("");
    element->SaveFirstFrame("X", MakeEntry(nullptr));
    EXPECT_EQ(log.Texts(),
        (std::vector<std::string> { "Video name is null or empty", "Trying to save first frame for VideoEntry with no VideoClip" }));
}

TEST_F(KelvarraVideoPlayerElementTest, DiscardingTheElementEndsItsPlayerAndItsCaptures)
{
    auto element = KelvarraVideoPlayerElement::Create();
    element->PrepareVideo(MakeEntry(ClipA));
    // One player for the element and one for the thumbnail capture that PrepareVideo started.
    EXPECT_EQ(LiveObjectsNamed("VideoPlayer"), 2);
    std::weak_ptr<KelvarraVideoPlayerElement> weak = element;
    Testing::LogCapture log;
    element.reset();
    // The running capture must not own the element, or the element would live on here until the
    // capture ended.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(LiveObjectsNamed("VideoPlayer"), 1) << "the capture's player is still under way";
    Steps(3, 0.1);
    EXPECT_EQ(LiveObjectsNamed("VideoPlayer"), 0);
    EXPECT_EQ(log.Texts(), std::vector<std::string> {});
}

TEST_F(KelvarraVideoPlayerElementTest, ACompletionHandlerMayDiscardTheElement)
{
    auto root = CloneLayout();
    auto element = root->Q<KelvarraVideoPlayerElement>("Plain");
    element->PrepareVideo(MakeEntry(ClipA, Platform::Texture2D::Create(2, 2)));
    element->Play("A");
    std::weak_ptr<KelvarraVideoPlayerElement> weak = element;
    // The tree and the local pointer both own the element, so both are dropped, from inside the
    // element's own event. The element has to cope with losing its last owners while it is still
    // raising that event.
    element->OnVideoCompleted.Subscribe([&] {
        root.reset();
        element.reset();
    });
    // Two steps until the first frame shows, three for the clip's frames, and two to spare.
    Steps(2 + 3 + 2, 0.1);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(LiveObjectsNamed("VideoPlayer"), 0);
}

TEST_F(KelvarraVideoPlayerElementTest, WithoutItsPlayerObjectItCannotPlay)
{
    const auto element = KelvarraVideoPlayerElement::Create();
    element->PrepareVideo(MakeEntry(ClipA, Platform::Texture2D::Create(2, 2)));
    // Ends the loop's objects, the player among them, while the test still holds the element. Play
    // then reports the missing player, although the entry for A was prepared.
    Loop().Reset();
    Testing::LogCapture log;
    element->Play("A");
    EXPECT_EQ(log.Texts(), std::vector<std::string> { "[KVVideoPlayerElement] Player not initialised." });
}

} // namespace
