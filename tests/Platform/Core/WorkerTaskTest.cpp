/*
 * Checks how work leaves the main thread and how its outcome comes back to the frame loop. A job
 * given to the pool yields a task, which is polled from a routine, awaited in a coroutine or
 * stepped for until it completes. The fixture installs a manual executor so that a test decides
 * between which two frames a job runs; only the first test swaps in real threads. Posted actions
 * take the opposite way, from another thread into the queue that a frame drains.
 */
#include "LoopFixture.h"

#include "Platform/Core/AsyncTask.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/MainThread.h"
#include "Platform/Core/ManualWorkerExecutor.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/ThreadPoolExecutor.h"
#include "Platform/Core/WorkerPool.h"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Platform::WorkerPool;
using Platform::WorkerTask;

class Workers : public Testing::LoopFixture {
protected:
    void SetUp() override
    {
        LoopFixture::SetUp();
        // Install hands back the executor it replaces. It is kept because the installed one is
        // shared by all users of the pool and would otherwise outlive this test.
        _previous = WorkerPool::Install(Manual);
    }
    void TearDown() override
    {
        // This also removes the thread pool that a test may have installed over the manual
        // executor.
        WorkerPool::Install(_previous);
        LoopFixture::TearDown();
    }

    // Steps frames until the task ends; a bound only against a hang, not a timing.
    template <typename T>
    void StepUntilCompleted(const WorkerTask<T>& task)
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Each round gives the workers a millisecond of real time and then runs a frame, so
        // whatever the loop has to deliver is delivered as well.
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Loop().Step();
        }
        ASSERT_TRUE(task.IsCompleted());
    }

    std::shared_ptr<Platform::ManualWorkerExecutor> Manual { std::make_shared<Platform::ManualWorkerExecutor>() };

private:
    std::shared_ptr<Platform::IWorkerExecutor> _previous;
};

TEST_F(Workers, PoolJobsEndWithAResultOrAFailure)
{
    WorkerPool::Install(std::make_shared<Platform::ThreadPoolExecutor>(2));
    const auto mainThread = std::this_thread::get_id();

    // Throwing is how the job reports the wrong thread: the task would then be faulted, which the
    // expectation below shows.
    auto done = WorkerPool::Run([mainThread] {
        if (std::this_thread::get_id() == mainThread) {
            throw std::logic_error("ran on the main thread");
        }
        return std::string("THE OLD MILL");
    });
    StepUntilCompleted(done);
    EXPECT_FALSE(done.IsFaulted());
    EXPECT_EQ(done.Result(), "THE OLD MILL");

    // The return type is spelled out because a body that only throws would be deduced as void, and
    // the task would have no int result to ask for.
    auto faulted = WorkerPool::Run([]() -> int { throw std::runtime_error("recognition failed"); });
    StepUntilCompleted(faulted);
    EXPECT_TRUE(faulted.IsFaulted());
    EXPECT_EQ(faulted.FailureMessage(), "recognition failed");
    EXPECT_THROW(faulted.Result(), std::runtime_error);

    // The outer exception carries the inner one nested in it. The message comes from the innermost
    // cause, so "outer" does not show.
    auto nested = WorkerPool::Run([] {
        try {
            throw std::runtime_error("inner cause");
        } catch (...) {
            std::throw_with_nested(std::runtime_error("outer"));
        }
    });
    StepUntilCompleted(nested);
    EXPECT_EQ(nested.FailureMessage(), "inner cause");

    // A task made without a job never counts as completed, so a loop that polls for completion
    // must not be given one.
    WorkerTask<int> none;
    EXPECT_FALSE(none.IsValid());
    EXPECT_FALSE(none.IsCompleted());
}

// Polls its job once per frame, as the scan routine does.
class Poller : public Platform::SceneObject {
public:
    // Stays -1 until the polling loop has seen the job's end.
    int SeenAtFrame { -1 };
    Platform::Routine Poll()
    {
        auto job = WorkerPool::Run([] { return 7; });
        while (!job.IsCompleted()) {
            co_await Platform::NextFrame {};
        }
        SeenAtFrame = Platform::Time::FrameCount();
    }
};

TEST_F(Workers, TheManualExecutorPlacesAJobsEndOnAChosenFrame)
{
    auto poller = Platform::GameObject::Create("poller")->AddComponent<Poller>();
    poller->StartRoutine(poller->Poll());
    // No worker thread exists here, so the job stays pending through frames 1 to 3 while the
    // routine keeps yielding.
    Steps(3);
    EXPECT_EQ(poller->SeenAtFrame, -1);
    ASSERT_EQ(Manual->PendingCount(), 1u);
    // The job ends between frames 3 and 4, so the routine's next poll, in frame 4, is the first to
    // see it.
    Manual->RunNext();
    Loop().Step();
    EXPECT_EQ(poller->SeenAtFrame, 4);
}

TEST_F(Workers, ATaskAwaitingAJobGoesOnOnTheMainThreadInTheNextFrame)
{
    std::thread::id resumedOn;
    int result = 0;
    // The references are parameters and not captures: parameters are kept in the coroutine's
    // frame, while the lambda object itself is gone at the end of this statement, before the
    // coroutine resumes.
    auto task = [](int& out, std::thread::id& on) -> Platform::AsyncTask<> {
        out = co_await WorkerPool::Run([] { return 42; });
        on = std::this_thread::get_id();
    }(result, resumedOn);

    // The job runs to its end here, yet the awaiting coroutine is not resumed inside this call;
    // the next frame does that.
    Manual->RunNext();
    EXPECT_FALSE(task.IsCompleted());
    Loop().Step();
    EXPECT_TRUE(task.IsSucceeded());
    EXPECT_EQ(result, 42);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());

    auto failing = []() -> Platform::AsyncTask<> {
        co_await WorkerPool::Run([] { throw std::runtime_error("write failed"); });
    }();
    // A job's exception travels the same way: it is thrown again at the co_await and, uncaught
    // there, faults the awaiting task.
    Manual->RunNext();
    Loop().Step();
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_EQ(failing.FailureMessage(), "write failed");
}

TEST_F(Workers, ActionsPostedFromAnotherThreadRunInOrderOnTheMainThreadOncePerFrame)
{
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::thread poster([&] {
        // The loop counter is captured by value, since the action runs long after its iteration.
        // The two vectors need no lock because only the main thread touches them.
        for (int i = 0; i < 100; ++i) {
            Platform::MainThread::Post([&, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        }
    });
    // After the join all hundred actions are queued, and none has run, because only a frame drains
    // the queue.
    poster.join();
    EXPECT_TRUE(order.empty());

    // The 101st action only posts another. A frame runs what was queued when its drain began, so
    // the size stays 100 after the first step and the -1 arrives in the second.
    Platform::MainThread::Post([&] { Platform::MainThread::Post([&] { order.push_back(-1); }); });
    Loop().Step();
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
        EXPECT_EQ(threads[static_cast<std::size_t>(i)], std::this_thread::get_id());
    }
    Loop().Step();
    EXPECT_EQ(order.back(), -1) << "posted while draining: the next frame";
}

} // namespace
