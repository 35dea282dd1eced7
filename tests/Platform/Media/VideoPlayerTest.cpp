/*
 * Drives a VideoPlayer through a simulated loop in steps of chosen length and compares the events
 * it raises with an expected journal. MakePlayer wires the events to the journal, the test sets a
 * clip and plays or prepares it, and Take hands over the entries since the last Take. What reached
 * the render target is read back from the frame code in its pixels. Preparing takes two loop
 * frames, so the expected journals start with the second step.
 */
#include "Platform/Core/GameObject.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Media/RenderTexture.h"
#include "Platform/Media/VideoClip.h"
#include "Support/VideoFrameCode.h"
#include "Platform/Media/VideoPlayer.h"
#include "Platform/Services/FileSystem.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Support/LogCapture.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Platform::VideoClip;
using Testing::VideoFrameCode;
using Platform::VideoPlayer;
using Journal = std::vector<std::string>;

// Four frames at 10 per second: one pass is 0.4 s.
class VideoPlayerTest : public Testing::LoopFixture {
protected:
    // The component is configured before the loop takes its first step, so a test can still change
    // a setting, such as PlayOnAwake, and have it count. The handlers capture this, so the player
    // must not raise events once the fixture is gone.
    std::shared_ptr<VideoPlayer> MakePlayer(bool looping = true, bool skipOnDrop = false)
    {
        auto player = Platform::GameObject::Create("VideoPlayer")->AddComponent<VideoPlayer>();
        player->RenderMode = Platform::VideoRenderMode::RenderTexture;
        player->TargetTexture = Target;
        player->IsLooping = looping;
        player->SendFrameReadyEvents = true;
        // Off by default here so that playing starts where a test calls Play.
        player->PlayOnAwake = false;
        player->SkipOnDrop = skipOnDrop;
        player->OnPrepareCompleted.Subscribe([this](VideoPlayer& source) { Write(source, "prepared"); });
        player->OnFrameReady.Subscribe([this](VideoPlayer& source, int frame) { Write(source, "frame " + std::to_string(frame)); });
        player->OnLoopPointReached.Subscribe([this](VideoPlayer& source) { Write(source, "loop"); });
        return player;
    }
    void Write(VideoPlayer& source, const std::string& what)
    {
        // The name is read when the event arrives, so entries after a change of clip carry the new
        // clip's name. The clip must not be null at that moment.
        Events.push_back(source.Clip()->Name() + " " + what);
    }
    // Leaves the journal empty, so a following comparison covers just the steps in between.
    Journal Take() { return std::exchange(Events, {}); }
    std::optional<int> Shown(const std::shared_ptr<const VideoClip>& clip) const
    {
        // Yields no value when the target holds no code or that of another clip, which lets a test
        // tell whose picture is showing.
        return VideoFrameCode::FrameOf(*Target, clip->Name());
    }

    std::shared_ptr<const VideoClip> Clip { Testing::VideoFrameCode::Clip("A", 40, 40, 4, 10.0) };
    std::shared_ptr<const VideoClip> Other { Testing::VideoFrameCode::Clip("B", 40, 40, 3, 10.0) };
    // Neither the size nor the shape of the 40 x 40 clips, so the player has to scale each
    // picture.
    std::shared_ptr<Platform::RenderTexture> Target { Platform::RenderTexture::Create(48, 60) };
    Journal Events;
};

TEST_F(VideoPlayerTest, PreparesOverTwoFramesThenShowsEachFrameAtTheClipsRateAndLoops)
{
    auto player = MakePlayer();
    player->SetClip(Clip);
    player->Play();
    // Play counts as playing at once, while the clip is still being prepared.
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_FALSE(player->IsPrepared());

    StepAfter(0.1);
    EXPECT_EQ(Take(), Journal {});
    StepAfter(0.1);
    // The second step finishes preparing and shows frame 0 in the same go, in that order.
    EXPECT_EQ(Take(), (Journal { "A prepared", "A frame 0" }));
    EXPECT_TRUE(player->IsPrepared());
    EXPECT_EQ(Shown(Clip), 0);

    for (int frame = 1; frame < 4; ++frame) {
        StepAfter(0.1);
        EXPECT_EQ(Take(), Journal { "A frame " + std::to_string(frame) });
        EXPECT_EQ(player->Frame(), frame);
        EXPECT_EQ(Shown(Clip), frame);
    }
    StepAfter(0.1);
    // The fourth 0.1 s after frame 0 completes the 0.4 s pass: the loop point is reported first,
    // then frame 0 of the next pass.
    EXPECT_EQ(Take(), (Journal { "A loop", "A frame 0" }));
    EXPECT_EQ(Shown(Clip), 0);
    // A tolerance is needed because the time comes from adding up steps of 0.1, which has no exact
    // binary form.
    EXPECT_NEAR(player->Time(), 0.0, 1e-6);

    // Half a frame's time shows nothing new; the other half does.
    StepAfter(0.05);
    EXPECT_EQ(Take(), Journal {});
    StepAfter(0.05);
    EXPECT_EQ(Take(), Journal { "A frame 1" });
    EXPECT_DOUBLE_EQ(player->ClipLength(), 0.4);
    EXPECT_EQ(player->FrameCount(), 4);
    EXPECT_EQ(player->Width(), 40);
}

TEST_F(VideoPlayerTest, ASlowLoopShowsEveryFrameUnlessFramesMayBeDropped)
{
    struct Case {
        bool SkipOnDrop;
        Journal Expected;
    };
    // Six steps of 0.25 s follow Play. Without dropping, each step shows one next frame, however
    // late. With dropping, the clock rules: it reads 0, 0.25, 0.5, 0.75, 1.0 and 1.25 s, which in
    // a 0.4 s pass is 0, 0.25, 0.1, 0.35, 0.2 and 0.05 s, hence frames 0, 2, 1, 3, 2 and 0, with a
    // loop entry wherever a pass ended.
    const Case cases[] = {
        { false, { "A frame 0", "A frame 1", "A frame 2", "A frame 3", "A loop", "A frame 0", "A frame 1" } },
        { true, { "A frame 0", "A frame 2", "A loop", "A frame 1", "A frame 3", "A loop", "A frame 2", "A loop", "A frame 0" } },
    };
    for (const auto& [skipOnDrop, expected] : cases) {
        // The cases share one loop and one journal, so both are cleared before the next player is
        // made.
        Loop().Reset();
        Events.clear();
        auto player = MakePlayer(true, skipOnDrop);
        player->SetClip(Clip);
        player->Prepare();
        // Gets the preparation over with in steps of no length, so that the timed steps start at
        // frame 0.
        Steps(2, 0.0);
        Take();
        player->Play();
        Steps(6, 0.25);
        EXPECT_EQ(Take(), expected) << "skip on drop " << skipOnDrop;
    }
}

TEST_F(VideoPlayerTest, AClipThatDoesNotLoopStopsOnItsLastFrameAndPlaysAgainFromTheStart)
{
    auto player = MakePlayer(false);
    player->SetClip(Clip);
    player->Play();
    Steps(2, 0.1);
    // Three steps show frames 1 to 3 and the fourth reaches the end. The loop point is reported
    // even though the clip does not loop, and the player stops there.
    Steps(4, 0.1);
    EXPECT_EQ(Take(), (Journal { "A prepared", "A frame 0", "A frame 1", "A frame 2", "A frame 3", "A loop" }));
    EXPECT_FALSE(player->IsPlaying());
    Steps(3, 0.1);
    EXPECT_EQ(Take(), Journal {});
    EXPECT_EQ(Shown(Clip), 3);

    player->Play();
    // One step is enough and no "A prepared" appears: the stopped player is still prepared and
    // just goes back to frame 0.
    StepAfter(0.1);
    EXPECT_EQ(Take(), Journal { "A frame 0" });
}

TEST_F(VideoPlayerTest, PauseHoldsTheFrameAndPlayResumesWithoutPreparingAgain)
{
    auto player = MakePlayer();
    player->SetClip(Clip);
    player->Play();
    Steps(3, 0.1);
    Take();
    player->Pause();
    EXPECT_FALSE(player->IsPlaying());
    // The pause lasts 0.5 s, longer than a whole pass. If the clip's clock ran on, playing again
    // would not continue with frame 2.
    Steps(5, 0.1);
    EXPECT_EQ(Take(), Journal {});
    EXPECT_EQ(Shown(Clip), 1);

    player->Play();
    StepAfter(0.1);
    EXPECT_EQ(Take(), Journal { "A frame 2" });
}

TEST_F(VideoPlayerTest, SettingTheSameClipStartsAfreshAndAPreparedPlayerReportsPreparedAgain)
{
    auto player = MakePlayer();
    player->SetClip(Clip);
    player->Play();
    // One step without events, then frames 0, 1 and 2.
    Steps(4, 0.1);
    Take();

    // Setting a clip discards preparation, playing state and position even when it is the same
    // object; -1 stands for no frame shown yet.
    player->SetClip(Clip);
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Frame(), -1);
    player->Prepare();
    Steps(2, 0.1);
    // Prepare alone shows no frame, so the journal has no "A frame 0".
    EXPECT_EQ(Take(), Journal { "A prepared" });
    EXPECT_EQ(Shown(Clip), 2) << "the target keeps its last picture until a new frame";

    // Nothing is left to prepare, so the report comes after one step, not two. A caller waiting
    // for the event is thus answered either way.
    player->Prepare();
    StepAfter(0.1);
    EXPECT_EQ(Take(), Journal { "A prepared" });
}

TEST_F(VideoPlayerTest, PlayOnAwakeStartsAClipSetBeforeTheFirstFrame)
{
    for (const bool playOnAwake : { true, false }) {
        Loop().Reset();
        auto player = MakePlayer();
        // MakePlayer has switched it off; setting it here still counts because the loop has not
        // stepped since.
        player->PlayOnAwake = playOnAwake;
        player->SetClip(Clip);
        Steps(2, 0.1);
        EXPECT_EQ(player->IsPlaying(), playOnAwake);
        EXPECT_EQ(player->Frame(), playOnAwake ? 0 : -1);
    }
}

TEST_F(VideoPlayerTest, WithoutARenderTargetModeTheTargetIsLeftAlone)
{
    auto player = MakePlayer();
    player->RenderMode = Platform::VideoRenderMode::APIOnly;
    player->SetClip(Clip);
    player->Play();
    Steps(3, 0.1);
    EXPECT_EQ(Take(), (Journal { "A prepared", "A frame 0", "A frame 1" }));
    // The events came as usual, so the frames were decoded. The target belongs to this test's own
    // fixture, so a code found in it could only come from this player.
    EXPECT_EQ(VideoFrameCode::Read(Target->Pixels(), Target->Width(), Target->Height()), std::nullopt);
}

// A broken file is one error line naming it; the player never crashes. One that cannot be opened
// never prepares, so the target keeps what it showed; one whose stream breaks off shows its last
// good picture through the rest of the pass.
TEST_F(VideoPlayerTest, ABrokenFileIsAnErrorNamingItAndTheTargetKeepsItsPicture)
{
    Testing::TemporaryFolder folder;
    const auto good = folder.Path() / "good.mkv";
    Testing::VideoFrameCode::WriteFile(good, "A", 40, 40, 8, 10);
    const auto bytes = Platform::FileSystem::ReadAllBytes(good);
    // Takes the bytes by value, so that a case can pass a range of the good file, and returns the
    // path for use in the table.
    const auto write = [&](const char* name, std::vector<std::uint8_t> content) {
        const auto file = folder.Path() / name;
        Platform::FileSystem::WriteAllBytes(file, content);
        return file;
    };
    std::vector<std::uint8_t> garbled = bytes;
    // The first half stays intact, so the file may still open. XOR with a value other than zero
    // changes each byte it touches.
    for (std::size_t i = garbled.size() / 2; i < garbled.size(); ++i) {
        garbled[i] ^= 0x5A;
    }
    const std::string text = "not a video";

    struct Case {
        const char* Name;
        std::filesystem::path File;
        // Errors that say so; a garbled stream may be refused at once or break off later.
        std::vector<std::string> Errors;
    };
    const Case cases[] = {
        { "missing", folder.Path() / "missing.mkv", { "cannot be played: " } },
        { "empty", write("empty.mkv", {}), { "cannot be played: the file is empty" } },
        { "text", write("text.mkv", { text.begin(), text.end() }), { "cannot be played: it is not a Matroska or WebM file" } },
        { "cut after the header", write("header.mkv", { bytes.begin(), bytes.begin() + 300 }), { "cannot be played: " } },
        { "cut in half", write("half.mkv", { bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2) }),
            { "cannot be played: it holds " } },
        { "garbled", write("garbled.mkv", garbled), { "cannot be played: ", "breaks off at frame " } },
    };
    for (const auto& [name, file, errors] : cases) {
        SCOPED_TRACE(name);
        const auto target = Platform::RenderTexture::Create(40, 40);
        // A uniform fill shows any write to the target, even of a picture without a readable code.
        std::fill(target->Pixels().begin(), target->Pixels().end(), std::uint8_t { 7 });
        Testing::LogCapture log;
        auto player = MakePlayer();
        player->TargetTexture = target;
        player->SetClip(VideoClip::Create("A", 40, 40, 8, 10.0, file));
        player->Play();
        // 2 s is more than two passes of the 0.8 s clip, so an error repeated on each step or each
        // pass would show up as extra log lines.
        Steps(20, 0.1);
        Take();

        const auto lines = log.Texts();
        ASSERT_EQ(lines.size(), 1u) << (lines.size() > 1 ? lines[1] : "");
        EXPECT_EQ(log.Lines()[0].Level, Platform::LogLevel::Error);
        const std::string start = "[VideoPlayer] The video " + file.string() + " ";
        EXPECT_TRUE(lines[0].starts_with(start)) << lines[0];
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& error) {
            // Searching from the end of the common start and requiring a hit right there means
            // that the reason follows the file name directly.
            return lines[0].find(error, start.size()) == start.size();
        })) << lines[0];
        // Applies to files refused on opening. A garbled stream that breaks off later has been
        // prepared and has drawn, so these checks would not hold for it.
        if (lines[0].find("cannot be played") != std::string::npos) {
            EXPECT_FALSE(player->IsPrepared());
            EXPECT_EQ(player->Frame(), -1);
            EXPECT_TRUE(std::all_of(target->Pixels().begin(), target->Pixels().end(), [](std::uint8_t value) { return value == 7; }));
        }
        // The loop is not reset between these cases, so each one removes its own player.
        player->Holder()->Destroy();
    }
}

// Handlers that destroy the player or give it another clip from inside its own events.
TEST_F(VideoPlayerTest, AHandlerMayDestroyThePlayerOrChangeItsClipFromInsideAnEvent)
{
    enum class When { Prepared, Frame2, LoopPoint };
    enum class Action { Destroy, Reclip };
    struct Case {
        When At;
        Action Do;
        Journal Expected;
    };
    // The journals for Destroy are complete, while those for Reclip are only the beginning,
    // because clip B goes on looping. After a reclip no further entry of A may follow: "A
    // prepared" is not followed by the "A frame 0" that the same step would otherwise bring.
    const Case cases[] = {
        { When::Prepared, Action::Destroy, { "A prepared" } },
        { When::Frame2, Action::Destroy, { "A prepared", "A frame 0", "A frame 1", "A frame 2" } },
        { When::LoopPoint, Action::Destroy, { "A prepared", "A frame 0", "A frame 1", "A frame 2", "A frame 3", "A loop" } },
        { When::Prepared, Action::Reclip, { "A prepared", "B prepared", "B frame 0", "B frame 1" } },
        { When::Frame2, Action::Reclip, { "A prepared", "A frame 0", "A frame 1", "A frame 2", "B prepared", "B frame 0" } },
        { When::LoopPoint, Action::Reclip,
            { "A prepared", "A frame 0", "A frame 1", "A frame 2", "A frame 3", "A loop", "B prepared", "B frame 0" } },
    };
    for (const auto& [at, caseAction, expected] : cases) {
        // A named copy: clang 14 cannot capture a structured binding.
        const Action action = caseAction;
        Loop().Reset();
        Events.clear();
        auto player = MakePlayer();
        // Observes the player without keeping it alive.
        std::weak_ptr<VideoPlayer> weak = player;
        const auto act = [&, action](VideoPlayer& source) {
            // The subscription outlasts the change of clip, so B's events arrive here as well.
            // Without this test, "B prepared" would set B anew each time and it would never get to
            // play.
            if (source.Clip() != Clip) {
                return;
            }
            if (action == Action::Destroy) {
                // The handler drops the last reference the test holds as well.
                player.reset();
                // The player may be gone when this returns, so the handler does not touch source
                // afterwards.
                source.Holder()->DestroyImmediate();
            } else {
                source.SetClip(Other);
                // SetClip leaves the player stopped, so B needs a Play of its own.
                source.Play();
            }
        };
        // The journal's handlers were subscribed earlier, in MakePlayer, and have to run before
        // act: they read the clip's name, which a reclip would already have changed to B.
        if (at == When::Prepared) {
            player->OnPrepareCompleted.Subscribe(act);
        } else if (at == When::Frame2) {
            player->OnFrameReady.Subscribe([act](VideoPlayer& source, int frame) {
                if (frame == 2) {
                    act(source);
                }
            });
        } else {
            player->OnLoopPointReached.Subscribe(act);
        }
        player->SetClip(Clip);
        player->Play();
        Steps(10, 0.1);
        const Journal taken = Take();
        // Cut to the shorter of the two lengths, so a journal that is too short fails the
        // comparison and is not read past its end.
        const Journal head(taken.begin(), taken.begin() + static_cast<std::ptrdiff_t>(std::min(taken.size(), expected.size())));
        EXPECT_EQ(head, expected) << static_cast<int>(at) << "/" << static_cast<int>(action);
        if (action == Action::Destroy) {
            // The remaining steps ran without the player, so not one entry may follow its
            // destruction.
            EXPECT_EQ(taken.size(), expected.size());
            // The handler dropped the test's own reference, so a live player here would mean that
            // the loop, its holder or an event still keeps one.
            EXPECT_TRUE(weak.expired()) << "nothing keeps a destroyed player";
        } else {
            // The events alone would not show that B's pictures reached the target in place of
            // A's.
            EXPECT_TRUE(Shown(Other).has_value());
        }
    }
}

} // namespace
