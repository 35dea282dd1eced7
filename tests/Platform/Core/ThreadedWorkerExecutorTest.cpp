// The test executor behind the tsan run's real worker threads: jobs run beside their submitter, and
// the fixture's manual drain returns only once they, and the jobs they submitted, have ended.
#include "Platform/Core/ManualWorkerExecutor.h"
#include "Support/ThreadedWorkerExecutor.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace {

using Testing::ThreadedWorkerExecutor;

// A bound against a hang only.
constexpr std::chrono::seconds GiveUp { 30 };

// The releaser thread and the drain overlap on purpose: the job can end only after this thread has
// gone past its submission.
TEST(ThreadedWorkerExecutor, AJobRunsOnAnotherThreadBesideItsSubmitterAndTheDrainWaitsForIt)
{
    const auto drain = std::make_shared<Platform::ManualWorkerExecutor>();
    const auto executor = std::make_shared<ThreadedWorkerExecutor>(drain, 2);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<std::thread::id> started;
    std::atomic<bool> ended { false };

    // The job holds its own copy of the shared future. Everything else is taken by reference, so
    // the locals must outlive the job.
    executor->Submit([&, released] {
        started.set_value(std::this_thread::get_id());
        // Held until the submitter, which has gone on, lets it end.
        released.wait_for(GiveUp);
        ended = true;
    });
    auto startedOn = started.get_future();
    ASSERT_EQ(startedOn.wait_for(GiveUp), std::future_status::ready) << "the job did not start beside its submitter";
    EXPECT_NE(startedOn.get(), std::this_thread::get_id());
    // Nothing has set the release yet, so the job is still held and counts as pending in the
    // drain.
    EXPECT_FALSE(ended);
    EXPECT_EQ(drain->PendingCount(), 1u);

    // RunAll blocks this thread, so another one has to let the job go. The 50 ms let RunAll begin
    // first; a drain that did not wait would then return with ended still false.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release.set_value();
    });
    drain->RunAll();
    EXPECT_TRUE(ended) << "the drain returned before the job ended";
    releaser.join();
}

TEST(ThreadedWorkerExecutor, TheDrainAlsoWaitsForJobsThatAJobSubmits)
{
    const auto drain = std::make_shared<Platform::ManualWorkerExecutor>();
    const auto executor = std::make_shared<ThreadedWorkerExecutor>(drain, 1);
    std::atomic<bool> innerEnded { false };
    // The outer job is over as soon as it has submitted. A drain that waited only for the jobs
    // known when it began could return during the inner job's 20 ms.
    executor->Submit([&] {
        executor->Submit([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            innerEnded = true;
        });
    });
    drain->RunAll();
    EXPECT_TRUE(innerEnded);
    EXPECT_EQ(drain->PendingCount(), 0u);
}

TEST(ThreadedWorkerExecutor, ItsEndFinishesTheJobsAndLeavesNothingForTheDrainToWaitFor)
{
    const auto drain = std::make_shared<Platform::ManualWorkerExecutor>();
    // Declared outside the block, because the jobs write to it until the executor has ended.
    std::atomic<int> ran { 0 };
    {
        const auto executor = std::make_shared<ThreadedWorkerExecutor>(drain, 2);
        for (int i = 0; i < 5; ++i) {
            executor->Submit([&ran] {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                ++ran;
            });
        }
    }
    EXPECT_EQ(ran, 5);
    // The five ended jobs are still counted in the drain's return value, though none is left to
    // run.
    EXPECT_EQ(drain->RunAll(), 5u);
}

} // namespace
