/*
 * Checks the coroutine tasks that run on the main loop: when a delay resumes, how cancellation and
 * exceptions reach the starter, and what happens once the owner is gone. Small coroutines write to
 * a journal or a counter, while the tests move a controlled clock and run frames by hand. A body
 * runs inside the call that starts it up to its first real wait; after that it continues from a
 * frame, or from a stop requested on the main thread.
 */
#include "LoopFixture.h"

#include "Platform/Core/AsyncTask.h"
#include "Platform/Core/Delay.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TaskCompletionSource.h"

#include <memory>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Platform::AsyncTask;
using Platform::Delay;
using Platform::OperationCanceled;
using Journal = std::vector<std::string>;

// Switches something on after a cancellable delay, as the AR switching tasks do.
class Switcher : public std::enable_shared_from_this<Switcher> {
public:
    Journal Log;

    AsyncTask<> SwitchAfter(int milliseconds, std::stop_token token)
    {
        Log.push_back("start");
        try {
            co_await Delay(milliseconds, token);
        } catch (const OperationCanceled&) {
            // Catching the cancellation lets the body end normally, so the task counts as
            // succeeded and not as canceled.
            Log.push_back("canceled");
            co_return;
        }
        Log.push_back("switched");
    }
    AsyncTask<int> FailAfter(int milliseconds)
    {
        co_await Delay(milliseconds);
        throw std::runtime_error("switch failed");
    }
    AsyncTask<int> ValueAfter(int milliseconds, int value)
    {
        co_await Delay(milliseconds);
        co_return value;
    }
    // The second delay starts when the first has ended, so the sum takes 50 + 50 = 100 ms.
    AsyncTask<int> Sum()
    {
        const int a = co_await ValueAfter(50, 2);
        const int b = co_await ValueAfter(50, 3);
        co_return a + b;
    }
};

class Tasks : public Testing::LoopFixture {
protected:
    std::shared_ptr<Switcher> Owner { std::make_shared<Switcher>() };
    std::stop_source Source;
};

TEST_F(Tasks, ADelayResumesOnTheFrameOfItsExpiry)
{
    auto task = Owner->SwitchAfter(100, Source.get_token());
    EXPECT_EQ(Owner->Log, (Journal { "start" }));
    // StepAfter counts in seconds and Delay in milliseconds: 0.05 is half of the 100 ms wait.
    StepAfter(0.05);
    EXPECT_FALSE(task.IsCompleted());
    StepAfter(0.05);
    EXPECT_EQ(Owner->Log, (Journal { "start", "switched" }));
    EXPECT_TRUE(task.IsSucceeded());
    Source.request_stop();
    EXPECT_EQ(Owner->Log, (Journal { "start", "switched" })) << "a stop after the wait changes nothing";
}

TEST_F(Tasks, CancellationEndsTheWaitAtOnceBeforeAndAtExpiry)
{
    struct Case {
        const char* Name;
        double AdvanceBeforeStop;
    };
    for (const Case c : { Case { "before expiry", 0.05 }, Case { "at expiry, before the frame runs", 0.1 } }) {
        SCOPED_TRACE(c.Name);
        Owner->Log.clear();
        std::stop_source source;
        auto task = Owner->SwitchAfter(100, source.get_token());
        // Moves the clock without running a frame. At 0.1 the delay is due but has not resumed, so
        // a stop still wins.
        Clock->Advance(c.AdvanceBeforeStop);
        source.request_stop();
        // The stop is requested on the main thread, so the body has already resumed and logged
        // when request_stop returns.
        EXPECT_EQ(Owner->Log, (Journal { "start", "canceled" }));
        // Goes well past the expiry to show that the cancelled delay does not resume the body a
        // second time.
        StepAfter(1.0);
        EXPECT_EQ(Owner->Log, (Journal { "start", "canceled" }));
        EXPECT_TRUE(task.IsSucceeded()) << "the body caught the cancellation";
    }
}

TEST_F(Tasks, AStoppedTokenOrAZeroDelayDoesNotWait)
{
    Source.request_stop();
    // No frame runs in this test: with a stopped token, or a delay of 0, the body finishes before
    // the call returns.
    Owner->SwitchAfter(100, Source.get_token());
    EXPECT_EQ(Owner->Log, (Journal { "start", "canceled" }));
    Owner->Log.clear();
    Owner->SwitchAfter(0, {});
    EXPECT_EQ(Owner->Log, (Journal { "start", "switched" }));
}

TEST_F(Tasks, ACancellationFromAnotherThreadArrivesInTheNextFrame)
{
    // The returned task is dropped here, yet the body stays suspended and carries on later.
    Owner->SwitchAfter(100, Source.get_token());
    // Joining makes sure the stop was requested before the journal is read; the body must not
    // resume on that other thread.
    std::thread([&] { Source.request_stop(); }).join();
    EXPECT_EQ(Owner->Log, (Journal { "start" }));
    // Due by now as well: the queued cancellation runs before the delays.
    StepAfter(0.2);
    EXPECT_EQ(Owner->Log, (Journal { "start", "canceled" }));
}

TEST_F(Tasks, FailuresAndUncaughtCancellationsAreReportedToTheStarter)
{
    auto failing = Owner->FailAfter(10);
    int calls = 0;
    std::string seen;
    failing.ContinueWith([&](const AsyncTask<int>& task) {
        ++calls;
        seen = task.FailureMessage();
    });
    StepAfter(0.01);
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, "switch failed");
    // Result throws the body's own exception again, so a starter that ignores the state still
    // learns of the failure.
    EXPECT_THROW(failing.Result(), std::runtime_error);

    // The token is a parameter and not a capture: the coroutine keeps its parameters, while the
    // lambda object is gone after this statement.
    auto canceled = [](std::stop_token token) -> AsyncTask<> { co_await Delay(10, token); }(Source.get_token());
    Source.request_stop();
    // An OperationCanceled that leaves the body marks the task as canceled, which is kept apart
    // from a fault.
    EXPECT_TRUE(canceled.IsCanceled());
    EXPECT_FALSE(canceled.IsFaulted());
    EXPECT_THROW(canceled.Result(), OperationCanceled);
}

TEST_F(Tasks, ATaskAwaitsOtherTasksForTheirResults)
{
    auto sum = Owner->Sum();
    StepAfter(0.05);
    // After 50 ms the first value is there and the second wait has just begun.
    EXPECT_FALSE(sum.IsCompleted());
    StepAfter(0.05);
    ASSERT_TRUE(sum.IsSucceeded());
    EXPECT_EQ(sum.Result(), 5);
}

TEST_F(Tasks, NothingResumesOnceTheOwnerIsGone)
{
    auto task = Owner->SwitchAfter(100, Source.get_token());
    std::weak_ptr<Switcher> weak = Owner;
    Owner.reset();
    // Expiry shows that the suspended body does not keep its owner alive.
    ASSERT_TRUE(weak.expired());
    StepAfter(0.2);
    EXPECT_TRUE(task.IsCanceled()) << "the frame was dropped; the sanitizer checks nothing touched the owner";
}

class Component : public Platform::SceneObject {
public:
    int Switched { 0 };
    AsyncTask<> SwitchAfter(int milliseconds)
    {
        co_await Delay(milliseconds);
        ++Switched;
    }
};

TEST_F(Tasks, NothingResumesOnADestroyedSceneObject)
{
    auto component = Platform::GameObject::Create("manager")->AddComponent<Component>();
    auto task = component->SwitchAfter(100);
    // The test still holds the component, so it is the destruction of the scene object and not the
    // loss of the last reference that must drop the wait.
    component->Holder()->DestroyImmediate();
    StepAfter(0.2);
    EXPECT_EQ(component->Switched, 0);
    EXPECT_TRUE(task.IsCanceled());
}

TEST_F(Tasks, ACompletionSourceEndsItsTaskOnTheMainThread)
{
    Platform::TaskCompletionSource<std::string> answer;
    std::string got;
    // The text is written through a reference, so got has to outlive the coroutine.
    auto waiting = [](AsyncTask<std::string> task, std::string& out) -> AsyncTask<> { out = co_await task; }(answer.Task(), got);
    std::thread([&] { answer.SetResult("granted"); }).join();
    // Setting the result on another thread does not resume the waiter there; that happens in the
    // next step of the loop.
    EXPECT_TRUE(got.empty());
    Loop().Step();
    EXPECT_EQ(got, "granted");
    EXPECT_TRUE(waiting.IsSucceeded());
    answer.SetResult("second");
    EXPECT_EQ(answer.Task().Result(), "granted") << "the first end wins";
}

} // namespace
