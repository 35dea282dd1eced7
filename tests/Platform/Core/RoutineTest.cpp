/*
 * Checks how coroutines run on the frame loop: when steps happen, how waits and nesting behave,
 * and what ends a routine. Host offers small routines that note each step with its frame number,
 * so a journal shows both order and timing. StartRoutine runs a routine up to its first wait, and
 * each later Step resumes it if its wait is over. Stopping, loss of the owner and an escaping
 * exception each end a routine early.
 */
#include "LoopFixture.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Routine.h"
#include "Platform/Core/SceneObject.h"
#include "Support/LogCapture.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Platform::NextFrame;
using Platform::Routine;
using Platform::RoutineHandle;
using Platform::Time;
using Platform::WaitForSeconds;

// A scene object whose routines write "<step>@<frame>" into a journal.
class Host : public Platform::SceneObject {
public:
    std::vector<std::string> Journal;
    // Lets a routine stop itself; the test must assign it before the routine reaches that step.
    RoutineHandle Handle;

    void Note(const std::string& step) { Journal.push_back(step + "@" + std::to_string(Time::FrameCount())); }

    // The coroutine copies count but refers to the host only through this, so the host has to be
    // alive whenever a step runs. With a count of 0 it would write "start" and "end" without
    // waiting.
    Routine Frames(int count)
    {
        Note("start");
        for (int i = 0; i < count; ++i) {
            co_await NextFrame {};
            Note("frame");
        }
        Note("end");
    }
    Routine Seconds(float seconds)
    {
        Note("start");
        co_await WaitForSeconds { seconds };
        Note("waited");
    }
    // Like the scan routine: a nested routine waits one frame, then does its per-frame work.
    Routine WaitOneFrame()
    {
        co_await NextFrame {};
        Note("child");
    }
    // Awaiting a routine runs the child at once up to its own wait. When the child finishes, the
    // parent goes on in the same frame, so no frame is lost between them.
    Routine Parent()
    {
        Note("parent");
        co_await WaitOneFrame();
        Note("back");
        co_await WaitOneFrame();
        Note("done");
    }
    Routine StopsItself()
    {
        Note("start");
        co_await NextFrame {};
        // The coroutine is executing at this point, so the stop takes effect only when it next
        // suspends; the note below is still written.
        Handle.Stop();
        Note("after stop");
        co_await NextFrame {};
        Note("never");
    }
    Routine Throws()
    {
        co_await NextFrame {};
        throw std::runtime_error("routine failed");
    }
    Routine NestedThrows()
    {
        // An exception that leaves a nested routine is rethrown at the co_await, where the parent
        // can catch it like one from an ordinary call.
        try {
            co_await Throws();
        } catch (const std::runtime_error&) {
            Note("caught");
        }
    }
};

class SelfDestroyer : public Platform::SceneObject {
public:
    // Held by shared pointer so that the test can read the count after this object is gone.
    std::shared_ptr<int> Steps { std::make_shared<int>(0) };
    Routine Run()
    {
        co_await NextFrame {};
        Holder()->DestroyImmediate();
        // Reads a member after the holder was destroyed, which relies on the loop keeping the
        // component alive until the step suspends. The increment after the next wait is not
        // reached.
        ++*Steps;
        co_await NextFrame {};
        ++*Steps;
    }
};

class Routines : public Testing::LoopFixture {
protected:
    std::shared_ptr<Host> MakeHost() { return Platform::GameObject::Create("host")->AddComponent<Host>(); }
};

TEST_F(Routines, FirstStepRunsAtStartThenOneStepPerFrame)
{
    auto host = MakeHost();
    Loop().Step();
    auto handle = host->StartRoutine(host->Frames(2));
    EXPECT_EQ(host->Journal, (std::vector<std::string> { "start@1" }));
    EXPECT_TRUE(handle.IsRunning());
    // The first two steps each finish a wait, and the second also runs on to the end, hence
    // "frame@3" and "end@3". The third step finds nothing left to run.
    Steps(3);
    EXPECT_EQ(host->Journal, (std::vector<std::string> { "start@1", "frame@2", "frame@3", "end@3" }));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(Loop().RunningRoutineCount(), 0u);
}

TEST_F(Routines, WaitForSecondsCountsFrameTimeAndNeverEndsInTheSameFrame)
{
    auto host = MakeHost();
    StepAfter(1.0);
    // Starts at time 1.0, so the wait is over at 1.5. The frames fall at 1.25, 1.375 and 1.5, and
    // the third of them, frame 4, resumes it.
    host->StartRoutine(host->Seconds(0.5f));
    StepAfter(0.25);
    StepAfter(0.125);
    EXPECT_EQ(host->Journal.size(), 1u);
    StepAfter(0.125);
    EXPECT_EQ(host->Journal, (std::vector<std::string> { "start@1", "waited@4" }));

    host->Journal.clear();
    // Even a wait of zero seconds gives up the current frame and resumes in the next.
    host->StartRoutine(host->Seconds(0.0f));
    StepAfter(0.0);
    EXPECT_EQ(host->Journal, (std::vector<std::string> { "start@4", "waited@5" }));
}

TEST_F(Routines, ANestedRoutineRunsInsideItsParent)
{
    auto host = MakeHost();
    host->StartRoutine(host->Parent());
    Steps(3);
    EXPECT_EQ(host->Journal, (std::vector<std::string> { "parent@0", "child@1", "back@1", "child@2", "done@2" }));
}

TEST_F(Routines, StoppingFromInsideEndsItAtItsNextWait)
{
    auto host = MakeHost();
    // The assignment happens after the first step has run. That is early enough, because the
    // routine uses Handle only after its first wait.
    host->Handle = host->StartRoutine(host->StopsItself());
    Steps(3);
    EXPECT_EQ(host->Journal, (std::vector<std::string> { "start@0", "after stop@1" }));
    EXPECT_FALSE(host->Handle.IsRunning());
}

TEST_F(Routines, StoppingFromOutsideEndsItAtOnceAndAgainDoesNothing)
{
    auto host = MakeHost();
    auto handle = host->StartRoutine(host->Parent());
    Loop().Step();
    // The parent is waiting in its second child here. Stopping the parent ends the child too, so
    // no "child@2" follows.
    handle.Stop();
    handle.Stop();
    Steps(2);
    EXPECT_EQ(host->Journal, (std::vector<std::string> { "parent@0", "child@1", "back@1" }));
    EXPECT_FALSE(handle.IsRunning());
    // A default handle refers to no routine, and both calls on it are harmless.
    RoutineHandle none;
    none.Stop();
    EXPECT_FALSE(none.IsRunning());
}

TEST_F(Routines, RoutinesOfADestroyedOwnerStop)
{
    auto host = MakeHost();
    auto handle = host->StartRoutine(host->Frames(5));
    Loop().Step();
    host->Holder()->Destroy();
    EXPECT_TRUE(handle.IsRunning()) << "until the end of the frame";
    // Destruction comes at the end of this frame, so the routine still gets its step and writes
    // "frame@2".
    Loop().Step();
    EXPECT_FALSE(handle.IsRunning());
    Steps(2);
    EXPECT_EQ(host->Journal, (std::vector<std::string> { "start@0", "frame@1", "frame@2" }));
    // On a destroyed owner the start is refused: the handle is not running, although this routine
    // would otherwise be waiting for a frame.
    EXPECT_FALSE(host->StartRoutine(host->Frames(1)).IsRunning());
}

TEST_F(Routines, AStepThatDestroysItsOwnFinishesSafelyAndEndsTheRoutine)
{
    auto destroyer = Platform::GameObject::Create("destroyer")->AddComponent<SelfDestroyer>();
    const auto steps = destroyer->Steps;
    std::weak_ptr<SelfDestroyer> weak = destroyer;
    destroyer->StartRoutine(destroyer->Run());
    // Gives up the test's own reference, so that the object's lifetime is left to the loop and the
    // weak pointer can show that it was freed.
    destroyer.reset();
    Steps(3);
    EXPECT_EQ(*steps, 1);
    EXPECT_TRUE(weak.expired());
}

TEST_F(Routines, RoutinesOnAnyOwnerStopWhenItIsGone)
{
    auto host = MakeHost();
    auto owner = std::make_shared<int>(0);
    // Any shared object can be the owner. The loop does not keep it alive, so resetting the last
    // reference ends the routine before its next step.
    auto handle = Loop().StartRoutine(owner, host->Frames(5));
    Loop().Step();
    owner.reset();
    Loop().Step();
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(host->Journal, (std::vector<std::string> { "start@0", "frame@1" }));
}

TEST_F(Routines, AnEscapingExceptionIsLoggedAndEndsTheRoutine)
{
    Testing::LogCapture log;
    auto host = MakeHost();
    auto handle = host->StartRoutine(host->Throws());
    Loop().Step();
    EXPECT_FALSE(handle.IsRunning());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Level, Platform::LogLevel::Error);
    EXPECT_TRUE(log.Contains("routine failed"));

    log.Clear();
    // Starts in frame 1; the child waits one frame and throws in frame 2. The parent catches it
    // there, so nothing reaches the log.
    host->StartRoutine(host->NestedThrows());
    Loop().Step();
    EXPECT_EQ(host->Journal, (std::vector<std::string> { "caught@2" }));
    EXPECT_TRUE(log.Lines().empty()) << "a nested routine's exception reaches its parent";
}

} // namespace
