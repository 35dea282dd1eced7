#include "Support/ThreadedWorkerExecutor.h"

#include <utility>

namespace Testing {

ThreadedWorkerExecutor::ThreadedWorkerExecutor(std::shared_ptr<Platform::ManualWorkerExecutor> drain, unsigned threadCount)
    : _drain(std::move(drain))
    , _pool(threadCount)
{
}

void ThreadedWorkerExecutor::Submit(std::function<void()> job)
{
    {
        std::lock_guard lock(_mutex);
        ++_unfinished;
    }
    _pool.Submit([this, job = std::move(job)] {
        job();
        std::lock_guard lock(_mutex);
        if (--_unfinished == 0) {
            _idle.notify_all();
        }
    });
    // Once this executor is gone its pool has finished every job: nothing is left to wait for.
    _drain->Submit([weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            self->WaitUntilIdle();
        }
    });
}

void ThreadedWorkerExecutor::WaitUntilIdle()
{
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _unfinished == 0; });
}

} // namespace Testing
