#pragma once

#include "Platform/Core/IWorkerExecutor.h"
#include "Platform/Core/ManualWorkerExecutor.h"
#include "Platform/Core/ThreadPoolExecutor.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace Testing {

// Runs worker jobs on real threads, at the same time as the rest of the frame that started them, while
// a fixture's manual executor still says when they must have ended: every job also queues a wait for
// the running jobs there, so the fixture's drain after a frame waits for them. A test then sees the
// same frames as with jobs on its own thread, and ThreadSanitizer sees the jobs run beside the frame.
class ThreadedWorkerExecutor final : public Platform::IWorkerExecutor,
                                     public std::enable_shared_from_this<ThreadedWorkerExecutor> {
public:
    ThreadedWorkerExecutor(std::shared_ptr<Platform::ManualWorkerExecutor> drain, unsigned threadCount);

    void Submit(std::function<void()> job) override;
    // Returns once no submitted job is running or waiting.
    void WaitUntilIdle();

private:
    std::shared_ptr<Platform::ManualWorkerExecutor> _drain;
    std::mutex _mutex;
    std::condition_variable _idle;
    int _unfinished { 0 };
    // Last, so that it ends first: its threads finish the jobs submitted while the counters still exist.
    Platform::ThreadPoolExecutor _pool;
};

} // namespace Testing
