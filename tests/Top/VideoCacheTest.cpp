/*
 * Drives VideoCache frame by frame and checks which picture its image element shows, what it logs
 * and how many player objects are alive. A typical case prepares entries or a sequence, hands the
 * cache a container, plays, and then steps the loop by exactly one clip frame at a time. The step
 * counts rest on one rhythm: after a play the first step still prepares, the second shows frame 0,
 * each further one advances a frame, and the step after the last frame raises the completion.
 * Placeholders are told from video by texture type, and log texts are compared as whole strings in
 * many cases, so a change of timing or wording shows up here.
 */
#include "VideoCache.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/UI/Element.h"
#include "Support/LogCapture.h"
#include "Top/VideoCacheTestSupport.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Platform::LogLevel;
using Platform::VideoClip;
using Platform::UI::Element;
using Platform::UI::Length;
using Testing::FrameShown;
using Testing::LiveObjectsNamed;
using Testing::MakeEntry;
using Testing::MakeSequence;
using Testing::ShowsFileFrame;

// One step of this length moves the two tutorial clips on by exactly one frame.
constexpr double Frame15 = 1.0 / 15.0;

// Holds the container the cache draws into and four short clips. Their frame counts differ in part
// (A 3, B 4, C 2, D 2) and set the sums in the Steps calls: 2 + 3 steps take A from its play to
// its end.
class VideoCacheTest : public Testing::LoopFixture {
protected:
    // A cache as a scene makes it; a size given here is its scene value, set before creation.
    static std::shared_ptr<VideoCache> MakeCache(int width = 0, int height = 0)
    {
        std::shared_ptr<VideoCache> cache;
        Platform::FrameLoop::Instance().AddTogether([&] {
            cache = Platform::GameObject::Create("VideoCache")->AddComponent<VideoCache>();
            // A width of 0 keeps the cache's own size, and the height is then ignored as well.
            if (width > 0) {
                cache->SetWidth(width);
                cache->SetHeight(height);
            }
        });
        return cache;
    }
    // The cache appends its image, so the last child is the one to read even in a container that
    // had children before. SetVisualElement must have run first: with no children, ChildCount() -
    // 1 is not a valid index.
    std::shared_ptr<Element> Image() const { return Container->ChildAt(Container->ChildCount() - 1); }
    std::shared_ptr<Platform::ITexture> Background() const { return Image()->Style().BackgroundImage; }
    // The frame number of the named clip now on screen. A placeholder is a Texture2D, not a
    // RenderTexture, so it gives nullopt, as does a missing background or a picture of another
    // clip. That lets a test tell "still preparing" from "frame 0 is up".
    std::optional<int> Shown(std::string_view clipName) const
    {
        return std::dynamic_pointer_cast<Platform::RenderTexture>(Background()) ? FrameShown(Background(), clipName) : std::nullopt;
    }
    void Play15(int frames) { Steps(frames, Frame15); }

    // Replaced by tests that move the image or start over, because Image() and the helpers built
    // on it read this member.
    std::shared_ptr<Element> Container { Element::Create() };
    // Small clips at 10 frames a second for the cases that need no authored clip.
    std::shared_ptr<const VideoClip> ClipA { Testing::VideoFrameCode::Clip("A", 40, 40, 3, 10.0) };
    std::shared_ptr<const VideoClip> ClipB { Testing::VideoFrameCode::Clip("B", 40, 40, 4, 10.0) };
    std::shared_ptr<const VideoClip> ClipC { Testing::VideoFrameCode::Clip("C", 40, 40, 2, 10.0) };
    std::shared_ptr<const VideoClip> ClipD { Testing::VideoFrameCode::Clip("D", 40, 40, 2, 10.0) };
};

TEST_F(VideoCacheTest, KeepsOneInstanceThatSurvivesSceneLoads)
{
    const auto first = MakeCache();
    EXPECT_EQ(VideoCache::Instance(), first);
    EXPECT_EQ(LiveObjectsNamed("VideoPlayer"), 1);

    // The second cache destroys itself on creation and leaves the first one registered, with its
    // single player object.
    const auto second = MakeCache();
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_EQ(VideoCache::Instance(), first);
    EXPECT_EQ(LiveObjectsNamed("VideoPlayer"), 1) << "a duplicate sets nothing up";

    // Stands for a scene change. The play that follows shows that the cache and its player object
    // both came through it, not just the static instance.
    Loop().DestroyAllNotSurviving();
    EXPECT_EQ(VideoCache::Instance(), first);
    first->PrepareVideo(MakeEntry(ClipA, Platform::Texture2D::Create(2, 2)));
    first->SetVisualElement(Container);
    first->Play("A");
    Steps(2, 0.1);
    EXPECT_EQ(Shown("A"), 0) << "the player went on into the new scene";

    // The local pointer still holds the component here, so the instance must be cleared by the
    // destruction itself and not by the last reference going away.
    first->Holder()->DestroyImmediate();
    EXPECT_EQ(VideoCache::Instance(), nullptr);
    EXPECT_EQ(LiveObjectsNamed("VideoPlayer"), 0);
}

TEST_F(VideoCacheTest, SetVisualElementMovesTheImageAndSizesTheContainer)
{
    // Width and height differ, so swapped values would be noticed.
    const auto cache = MakeCache(400, 300);
    cache->SetVisualElement(Container);
    EXPECT_EQ(Container->Style().Width, Length::Px(400));
    EXPECT_EQ(Container->Style().Height, Length::Px(300));
    ASSERT_EQ(Container->ChildCount(), 1u);
    const auto& style = Image()->Style();
    EXPECT_EQ(style.Width, Length::Percent(100));
    EXPECT_EQ(style.Height, Length::Percent(100));
    EXPECT_EQ(style.Position, Platform::UI::PositionStyle::Relative);
    for (const auto& radius : { style.BorderTopLeftRadius, style.BorderTopRightRadius, style.BorderBottomLeftRadius, style.BorderBottomRightRadius }) {
        EXPECT_EQ(radius, 20.0f);
    }

    // A new size reaches only the next container; the render target keeps its size.
    cache->SetWidth(200);
    const auto other = Element::Create();
    // An existing child makes the count of 2 below prove that the image is added beside it and
    // replaces nothing.
    other->Add(Element::Create());
    cache->SetVisualElement(other);
    EXPECT_EQ(Container->ChildCount(), 0u);
    ASSERT_EQ(other->ChildCount(), 2u);
    EXPECT_EQ(other->Style().Width, Length::Px(200));
    // Shown and Background look in this member, so it has to follow the image to its new parent.
    Container = other;
    cache->PrepareVideo(MakeEntry(ClipA, Platform::Texture2D::Create(2, 2)));
    cache->Play("A");
    Steps(2, 0.1);
    ASSERT_TRUE(Shown("A"));
    // Still the 400 x 300 given at creation, although the container is now 200 wide.
    EXPECT_EQ(Background()->Width(), 400);
    EXPECT_EQ(Background()->Height(), 300);

    Testing::LogCapture log;
    // A null element is refused with a log line, and the image stays where it was.
    cache->SetVisualElement(nullptr);
    EXPECT_EQ(log.Texts(), std::vector<std::string> { "[VideoCache] Trying to set null VisualElement" });
    EXPECT_EQ(other->ChildCount(), 2u);
}

TEST_F(VideoCacheTest, ASequenceShowsTheStartClipThenItsLoopClipWithTheirPlaceholders)
{
    const auto intro = VideoClip::Load("Tutorial_ScanIntro");
    const auto loop = VideoClip::Load("Tutorial_ScanLoop");
    ASSERT_TRUE(intro && loop);
    const auto introPlaceholder = Testing::AuthoredPlaceholder("Tutorial_ScanIntro");
    const auto loopPlaceholder = Testing::AuthoredPlaceholder("Tutorial_ScanLoop");
    const auto sequence = MakeSequence(MakeEntry(intro, introPlaceholder), MakeEntry(loop, loopPlaceholder));
    const auto cache = MakeCache();
    int completions = 0;
    // Subscribed before the sequence is played, so the count takes in the start clip's end too.
    cache->OnVideoCompleted.Subscribe([&] { ++completions; });
    Testing::LogCapture log;

    cache->PrepareVideo(sequence);
    EXPECT_EQ(log.Texts(),
        (std::vector<std::string> { "[KVVideoPlayerElement] Preapring VideoEntry for name: Tutorial_ScanIntro",
            "[KVVideoPlayerElement] Preapring VideoEntry for name: Tutorial_ScanLoop" }));
    EXPECT_EQ(LiveObjectsNamed("VideoPlayer"), 1) << "entries with placeholders capture nothing";
    cache->SetVisualElement(Container);
    cache->Play(sequence);
    // The placeholder is up at once, before any step has run.
    EXPECT_EQ(Background(), introPlaceholder);

    Play15(1);
    EXPECT_EQ(Background(), introPlaceholder) << "the player is still preparing";
    Play15(1);
    EXPECT_TRUE(ShowsFileFrame(Background(), *intro, 0));
    // This cache was made without a size, so this is its default render target.
    EXPECT_EQ(Background()->Width(), 750);
    EXPECT_EQ(Background()->Height(), 1080);
    // The start clip has 30 frames: from frame 0, 29 steps reach frame 29, and the next step is
    // its end.
    Play15(29);
    EXPECT_TRUE(ShowsFileFrame(Background(), *intro, 29));
    EXPECT_EQ(completions, 0);

    // The start clip's end switches to the loop clip, whose placeholder shows while it prepares.
    Play15(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Background(), loopPlaceholder);
    Play15(2);
    EXPECT_TRUE(ShowsFileFrame(Background(), *loop, 0));
    // The loop clip has 45 frames, 0 to 44.
    Play15(44);
    EXPECT_TRUE(ShowsFileFrame(Background(), *loop, 44));

    // The loop clip loops with no further switch: one completion per pass, no placeholder.
    for (int pass = 1; pass <= 2; ++pass) {
        // The step after frame 44 completes the pass and shows frame 0 at once. The two steps that
        // a fresh play needs would mean the clip had been started again.
        Play15(1);
        EXPECT_EQ(completions, 1 + pass);
        EXPECT_TRUE(ShowsFileFrame(Background(), *loop, 0));
        Play15(22);
        EXPECT_TRUE(ShowsFileFrame(Background(), *loop, 22));
        Play15(22);
        EXPECT_TRUE(ShowsFileFrame(Background(), *loop, 44));
    }
    // The count covers the whole run, so the two lines from preparing are the only ones with this
    // tag.
    EXPECT_EQ(log.Count("[KVVideoPlayerElement]"), 2) << "no error on the way";
}

TEST_F(VideoCacheTest, ASequenceWithoutAStartClipPlaysItsLoopClipAtOnce)
{
    const auto cache = MakeCache(40, 40);
    const auto loopPlaceholder = Platform::Texture2D::Create(2, 2);
    auto sequence = MakeSequence(MakeEntry(ClipA, Platform::Texture2D::Create(2, 2)), MakeEntry(ClipB, loopPlaceholder));
    // With this flag off the start entry is skipped in preparing as well as in playing: the log
    // below names B alone.
    sequence->hasStartVideo = false;
    Testing::LogCapture log;
    cache->PrepareVideo(sequence);
    EXPECT_EQ(log.Texts(), std::vector<std::string> { "[KVVideoPlayerElement] Preapring VideoEntry for name: B" });
    cache->SetVisualElement(Container);
    cache->Play(sequence);
    EXPECT_EQ(Background(), loopPlaceholder);
    // Two steps bring up frame 0 and four more run through B's 4 frames and wrap round to it.
    Steps(2 + 4, 0.1);
    EXPECT_EQ(Shown("B"), 0) << "after a pass B plays on, no switch";
    // No handler was ever added, so B's end cannot start anything.
    EXPECT_EQ(cache->OnVideoCompleted.Count(), 0u);
}

TEST_F(VideoCacheTest, OnlyTheLastSequencesSwitchActsAndPlayingAnEntryLeavesItArmed)
{
    const auto cache = MakeCache(40, 40);
    const auto first = MakeSequence(MakeEntry(ClipA, Platform::Texture2D::Create(2, 2)), MakeEntry(ClipB, Platform::Texture2D::Create(2, 2)));
    const auto second = MakeSequence(MakeEntry(ClipC, Platform::Texture2D::Create(2, 2)), MakeEntry(ClipD, Platform::Texture2D::Create(2, 2)));
    cache->PrepareVideo(first);
    cache->PrepareVideo(second);
    cache->SetVisualElement(Container);

    cache->Play(first);
    // Two steps to frame 0 and one more to frame 1, so A is stopped in the middle and its end is
    // not reached.
    Steps(3, 0.1);
    EXPECT_EQ(Shown("A"), 1);
    cache->Play(second);
    EXPECT_EQ(cache->OnVideoCompleted.Count(), 1u) << "one pending switch at a time";
    // C has 2 frames, so its end falls on the fourth step. D has just been started then and still
    // shows its placeholder.
    Steps(2 + 2, 0.1);
    EXPECT_EQ(Shown("D"), std::nullopt);
    Steps(2, 0.1);
    EXPECT_EQ(Shown("D"), 0) << "C's end plays the second sequence's loop clip";
    // Four full passes of D. Each ends with a completion, so a switch left over from the first
    // sequence, or one that fired more than once, would show here.
    Steps(2 * 4, 0.1);
    EXPECT_EQ(Shown("B"), std::nullopt) << "the first sequence's switch never acts";

    // An entry played while a switch is armed: its end fires the switch.
    cache->Play(first);
    Steps(2, 0.1);
    // Playing a single entry neither arms nor drops a switch. The one from the first sequence is
    // still waiting for A's end, but it listens for any completion, so D's end sets it off and B
    // follows.
    cache->Play(std::shared_ptr<const VideoEntry>(second->LoopVideoEntry));
    Steps(2 + 1, 0.1);
    EXPECT_EQ(Shown("D"), 1);
    Steps(1 + 2, 0.1);
    EXPECT_EQ(Shown("B"), 0);

    // A failed sequence play keeps the armed switch.
    cache->Play(first);
    Testing::LogCapture log;
    // The null check comes before the pending switch is touched, so A still leads on to B. A ends
    // on the fifth step and B's frame 0 needs two more.
    cache->Play(std::shared_ptr<const VideoSequence>());
    EXPECT_EQ(log.Texts(), std::vector<std::string> { "[VideoCache] Trying to play null VideoSequence" });
    Steps(2 + 3, 0.1);
    EXPECT_EQ(Shown("B"), std::nullopt);
    Steps(2, 0.1);
    EXPECT_EQ(Shown("B"), 0);
}

TEST_F(VideoCacheTest, ASequenceWithoutAStartClipDropsTheSwitchOfOneStillInItsStartClip)
{
    const auto cache = MakeCache(40, 40);
    const auto first = MakeSequence(MakeEntry(ClipA, Platform::Texture2D::Create(2, 2)), MakeEntry(ClipB, Platform::Texture2D::Create(2, 2)));
    auto loopOnly = MakeSequence(MakeEntry(ClipC, Platform::Texture2D::Create(2, 2)), MakeEntry(ClipD, Platform::Texture2D::Create(2, 2)));
    loopOnly->hasStartVideo = false;
    cache->PrepareVideo(first);
    cache->PrepareVideo(loopOnly);
    cache->SetVisualElement(Container);

    cache->Play(first);
    Steps(3, 0.1);
    ASSERT_EQ(Shown("A"), 1);
    cache->Play(loopOnly);
    // Dropping the old switch matters because D's own completions would otherwise trigger it and
    // bring up B.
    EXPECT_EQ(cache->OnVideoCompleted.Count(), 0u);
    Steps(2, 0.1);
    // D loops through several of its ends; the first sequence's loop clip never shows.
    for (int frame = 0; frame < 4 * 2; ++frame) {
        EXPECT_EQ(Shown("D"), frame % 2) << frame;
        EXPECT_EQ(Shown("B"), std::nullopt) << frame;
        Steps(1, 0.1);
    }
}

TEST_F(VideoCacheTest, ASequencePlayedByACompletionHandlerIsNotOverriddenByTheSwitchItDropped)
{
    const auto cache = MakeCache(40, 40);
    const auto first = MakeSequence(MakeEntry(ClipA, Platform::Texture2D::Create(2, 2)), MakeEntry(ClipB, Platform::Texture2D::Create(2, 2)));
    const auto second = MakeSequence(MakeEntry(ClipC, Platform::Texture2D::Create(2, 2)), MakeEntry(ClipD, Platform::Texture2D::Create(2, 2)));
    cache->PrepareVideo(first);
    cache->PrepareVideo(second);
    cache->SetVisualElement(Container);
    // Subscribed before the first sequence's switch, so that switch is in the same raise.
    bool switched = false;
    cache->OnVideoCompleted.Subscribe([&] {
        // Only the first completion plays the second sequence. Without the flag C's end would
        // start C again and D would never appear.
        if (!std::exchange(switched, true)) {
            cache->Play(second);
        }
    });
    cache->Play(first);
    // A's end raises the event. The handler runs first and plays the second sequence, which drops
    // the first one's switch while the raise is still going on. Neither that switch nor the newly
    // armed one may act in the same raise, or B or D would replace C.
    Steps(2 + 3, 0.1);
    Steps(2, 0.1);
    EXPECT_EQ(Shown("C"), 0);
    // C runs from frame 0 to its end in two steps, and D needs two more to show its own frame 0.
    Steps(2 + 2, 0.1);
    EXPECT_EQ(Shown("D"), 0);
}

TEST_F(VideoCacheTest, AnEntryWithoutPlaceholderGetsItsFirstFrameCapturedInTheCachesCopy)
{
    // The target size differs from the clips' sizes, so the thumbnail checks below can tell a
    // capture at clip size from a copy of the target.
    const auto cache = MakeCache(80, 120);
    cache->SetVisualElement(Container);
    const auto bigClip = Testing::VideoFrameCode::Clip("Big", 64, 96, 5, 10.0);
    const auto authored = MakeEntry(bigClip);
    const auto other = MakeEntry(ClipB);
    const auto shownBefore = Platform::Texture2D::Create(2, 2);
    cache->PrepareVideo(MakeEntry(ClipA, shownBefore));
    cache->Play("A");

    cache->PrepareVideo(std::shared_ptr<const VideoEntry>(authored));
    cache->PrepareVideo(std::shared_ptr<const VideoEntry>(other));
    // The cache's own player plus one each for Big and B. A came with a placeholder and needs
    // none.
    EXPECT_EQ(LiveObjectsNamed("VideoPlayer"), 3) << "one short-lived player per capture";

    // Played before its capture: the error, the clip plays anyway and the old picture stays.
    Testing::LogCapture log;
    // No step has run since preparing, so the capture cannot have finished. A is still on its
    // placeholder for the same reason, which is why that is the old picture.
    cache->Play("Big");
    EXPECT_EQ(log.Texts(), std::vector<std::string> { "[KVVideoPlayerElement] VideoEntry does not have a LoadingPlaceHolder." });
    EXPECT_EQ(log.Lines()[0].Level, LogLevel::Error);
    EXPECT_EQ(Background(), shownBefore);
    Steps(2, 0.1);
    EXPECT_EQ(Shown("Big"), 0);
    EXPECT_EQ(LiveObjectsNamed("VideoPlayer"), 1) << "the capture players are gone after their frame 0";
    // The caller's entry may be shared, so the captured frame goes into the cache's own copy.
    EXPECT_EQ(authored->LoadingPlaceHolder, nullptr) << "the authored entry is never written";

    log.Clear();
    for (const auto& [name, width, height] : { std::tuple { "Big", 64, 96 }, std::tuple { "B", 40, 40 } }) {
        cache->Play(name);
        // A capture is a Texture2D, so Shown would give nullopt for it; FrameShown reads the frame
        // directly.
        const auto thumbnail = std::dynamic_pointer_cast<Platform::Texture2D>(Background());
        ASSERT_NE(thumbnail, nullptr) << name;
        EXPECT_EQ(thumbnail->Width(), width);
        EXPECT_EQ(thumbnail->Height(), height);
        EXPECT_EQ(FrameShown(thumbnail, name), 0);
    }
    // Both entries now have a placeholder, so the error from the early play does not come back.
    EXPECT_EQ(log.Texts(), std::vector<std::string> {});
}

TEST_F(VideoCacheTest, FailuresAreLogLinesAndLeaveThePlayingClipAlone)
{
    const auto cache = MakeCache(40, 40);
    cache->SetVisualElement(Container);
    cache->PrepareVideo(MakeEntry(ClipA, Platform::Texture2D::Create(2, 2)));
    cache->Play("A");
    Steps(3, 0.1);
    const auto live = Background();

    // One failing call with the exact lines it must log. Level applies to each logged line and is
    // not checked when Lines is empty.
    struct Case {
        const char* What;
        std::function<void()> Call;
        std::vector<std::string> Lines;
        LogLevel Level;
    };
    const auto noClip = MakeEntry(nullptr);
    const Case cases[] = {
        { "empty name", [&] { cache->Play(""); }, { "Video name is null or empty" }, LogLevel::Error },
        { "absent entry", [&] { cache->Play(std::shared_ptr<const VideoEntry>()); }, { "Video name is null or empty" }, LogLevel::Error },
        { "entry without clip", [&] { cache->Play(std::shared_ptr<const VideoEntry>(noClip)); }, { "Video name is null or empty" },
            LogLevel::Error },
        { "not prepared", [&] { cache->Play("Nope"); }, { "[KVVideoPlayerElement] No VideoEntry prepared for name Nope." }, LogLevel::Error },
        { "null sequence", [&] { cache->PrepareVideo(std::shared_ptr<const VideoSequence>()); },
            { "[VideoCache] Trying to preapre null VideoSequence" }, LogLevel::Error },
        { "capture without clip", [&] { cache->SaveFirstFrame("X", noClip); },
            { "Trying to save first frame for VideoEntry with no VideoClip" }, LogLevel::Error },
        { "entries without clip", [&] {
             // Entries without a clip, and a sequence without entries, are skipped silently,
             // unlike the direct capture of such an entry, which logs an error.
             cache->PrepareVideo(std::shared_ptr<const VideoEntry>(noClip));
             cache->PrepareVideo("X", noClip);
             cache->PrepareVideo(MakeSequence(nullptr, nullptr));
         },
            {}, LogLevel::Info },
    };
    for (const auto& [what, call, lines, level] : cases) {
        Testing::LogCapture log;
        call();
        EXPECT_EQ(log.Texts(), lines) << what;
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.Level, level) << what;
        }
        // No step runs inside the loop, so the texture must be the very same object after each
        // call.
        EXPECT_EQ(Background(), live) << what;
    }
    // A stood at frame 1 before the failures; one step on to frame 2 shows that none of them
    // stopped or restarted it.
    Steps(1, 0.1);
    EXPECT_EQ(Shown("A"), 2) << "A went on playing";

    // A capture for a name nobody prepared keeps nothing.
    Testing::LogCapture log;
    // The name is looked up when the capture ends, not when it starts, so the warning comes after
    // the steps.
    cache->SaveFirstFrame("Unregistered", MakeEntry(ClipB));
    Steps(2, 0.1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Text, "Trying to save first frame for invalid VideoEntry: Unregistered");
    EXPECT_EQ(log.Lines()[0].Level, LogLevel::Warning);

    // Without its player object the cache cannot play.
    log.Clear();
    for (const auto& object : Loop().GameObjects()) {
        if (object->Name() == "VideoPlayer") {
            object->DestroyImmediate();
        }
    }
    // A is prepared, so the missing player is the one reason left for this call to fail.
    cache->Play("A");
    EXPECT_EQ(log.Texts(), std::vector<std::string> { "[KVVideoPlayerElement] Player not initialised." });
}

TEST_F(VideoCacheTest, AClipWhoseFileIsMissingKeepsItsPlaceholderUp)
{
    const auto cache = MakeCache(40, 40);
    cache->SetVisualElement(Container);
    // Has a valid name, size and frame count, so preparing succeeds and the failure first shows
    // when the file is opened.
    const auto missing = VideoClip::Create("Gone", 40, 40, 3, 10.0, "/nonexistent/Gone.webm");
    const auto placeholder = Platform::Texture2D::Create(2, 2);
    cache->PrepareVideo(MakeEntry(missing, placeholder));
    Testing::LogCapture log;
    cache->Play("Gone");
    // More steps than the 5 that a 3-frame clip needs to reach its end, so a failed clip that kept
    // retrying would log more than once.
    Steps(6, 0.1);
    EXPECT_EQ(Background(), placeholder);
    EXPECT_EQ(log.Count("[VideoPlayer] The video /nonexistent/Gone.webm cannot be played"), 1);

    // The next clip plays as usual.
    cache->PrepareVideo(MakeEntry(ClipA, Platform::Texture2D::Create(2, 2)));
    // The failed open must not leave the player stuck: A keeps the usual two steps to frame 0.
    cache->Play("A");
    Steps(2, 0.1);
    EXPECT_EQ(Shown("A"), 0);
}

TEST_F(VideoCacheTest, PreparingANameTwiceKeepsTheFirstEntryAndGoesOn)
{
    const auto cache = MakeCache(40, 40);
    cache->SetVisualElement(Container);
    // The duplicate's picture is a separate object, so comparing pointers later shows which entry
    // was kept.
    const auto firstPicture = Platform::Texture2D::Create(2, 2);
    const std::vector<std::shared_ptr<VideoEntry>> entries {
        MakeEntry(ClipA, firstPicture),
        MakeEntry(ClipA, Platform::Texture2D::Create(3, 3)),
        MakeEntry(ClipA),
        MakeEntry(ClipB, Platform::Texture2D::Create(2, 2)),
    };
    Testing::LogCapture log;
    cache->PrepareVideos(entries);
    const auto lines = log.Lines();
    // Each of the four entries logs its preparing line, and each duplicate adds a warning right
    // after its own: A, A, warning, A, warning, B. The warnings are therefore at indexes 2 and 4.
    ASSERT_EQ(lines.size(), 6u);
    for (const int duplicate : { 2, 4 }) {
        EXPECT_EQ(lines[static_cast<std::size_t>(duplicate)].Text, "[KVVideoPlayerElement] VideoEntry already prepared for name A; keeping the first.");
        EXPECT_EQ(lines[static_cast<std::size_t>(duplicate)].Level, LogLevel::Warning);
    }
    EXPECT_EQ(lines[5].Text, "[KVVideoPlayerElement] Preapring VideoEntry for name: B") << "the entries after the duplicate are prepared";
    // The third entry has no placeholder, so accepting it would have started a capture player.
    EXPECT_EQ(LiveObjectsNamed("VideoPlayer"), 1) << "a duplicate captures nothing";

    cache->Play("A");
    EXPECT_EQ(Background(), firstPicture);

    // A sequence whose start clip is also its loop clip.
    log.Clear();
    // Two separate entries with the same clip name: the loop entry is the duplicate, which warns
    // once and does not stop the sequence from being prepared.
    cache->PrepareVideo(MakeSequence(MakeEntry(ClipC, Platform::Texture2D::Create(2, 2)), MakeEntry(ClipC, Platform::Texture2D::Create(2, 2))));
    EXPECT_EQ(log.Count("already prepared for name C"), 1);
}

TEST_F(VideoCacheTest, PauseHoldsThePictureAndTheArmedSwitch)
{
    const auto cache = MakeCache(40, 40);
    cache->SetVisualElement(Container);
    const auto sequence = MakeSequence(MakeEntry(ClipA, Platform::Texture2D::Create(2, 2)), MakeEntry(ClipB, Platform::Texture2D::Create(2, 2)));
    cache->PrepareVideo(sequence);
    cache->Play(sequence);
    Steps(3, 0.1);
    cache->Pause();
    const auto picture = Background();
    // Unpaused, A would have ended two steps after frame 1 and switched to B, so ten steps leave
    // no doubt that the clock stands still.
    Steps(10, 0.1);
    EXPECT_EQ(Background(), picture);
    EXPECT_EQ(Shown("A"), 1);
    EXPECT_EQ(cache->OnVideoCompleted.Count(), 1u) << "the switch is still armed";

    // Playing the clip that is on screen starts it again from its placeholder.
    const auto placeholder = sequence->StartVideoEntry->LoadingPlaceHolder;
    // Playing also lifts the pause, as the steps below reach frame 0 again.
    cache->Play("A");
    EXPECT_EQ(Background(), placeholder);
    Steps(2, 0.1);
    EXPECT_EQ(Shown("A"), 0);
}

TEST_F(VideoCacheTest, AHandlerOfTheCompletionMayDestroyTheCacheOrPlayAnotherClip)
{
    for (const bool destroy : { true, false }) {
        // Both runs start from an empty loop and a fresh container, so nothing of the first cache
        // reaches the second.
        Loop().Reset();
        Container = Element::Create();
        const auto cache = MakeCache(40, 40);
        cache->SetVisualElement(Container);
        cache->PrepareVideo(MakeEntry(ClipA, Platform::Texture2D::Create(2, 2)));
        cache->PrepareVideo(MakeEntry(ClipB, Platform::Texture2D::Create(2, 2)));
        cache->Play("A");
        std::weak_ptr<VideoCache> weak = cache;
        // The handler is stored in the cache's own event, so a strong pointer in the capture would
        // make the cache keep itself alive.
        cache->OnVideoCompleted.Subscribe([weak, destroy, this] {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            if (destroy) {
                // Its capture is still under way when the cache goes.
                self->PrepareVideo(MakeEntry(ClipC));
                // Destroys the cache while its event is still being raised, the hardest moment for
                // the code that raises it.
                self->Holder()->DestroyImmediate();
            } else {
                self->Play("B");
            }
        });
        Testing::LogCapture log;
        // A ends on the fifth step, where the handler runs. The last three steps take B to frame
        // 1, or give C's capture more than the two steps it needs to end.
        Steps(2 + 3 + 3, 0.1);
        if (destroy) {
            EXPECT_EQ(VideoCache::Instance(), nullptr);
            EXPECT_EQ(LiveObjectsNamed("VideoPlayer"), 0) << "the capture player ended too";
            // The image stays in the container, which the test owns, with A's last frame on it.
            EXPECT_EQ(Shown("A"), 2) << "the picture stays as it was";
            EXPECT_EQ(log.Texts(), std::vector<std::string> { "[KVVideoPlayerElement] Preapring VideoEntry for name: C" })
                << "a capture that ends after its cache does nothing";
        } else {
            EXPECT_EQ(Shown("B"), 1);
        }
    }
}

} // namespace
