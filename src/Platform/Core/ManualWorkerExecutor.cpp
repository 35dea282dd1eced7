/*
 * Queues jobs under a mutex and runs them, oldest first, on whichever thread asks.
 */
#include "Platform/Core/ManualWorkerExecutor.h"

#include <utility>

namespace Platform {

void ManualWorkerExecutor::Submit(std::function<void()> job)
{
    std::lock_guard lock(_mutex);
    _jobs.push_back(std::move(job));
}

bool ManualWorkerExecutor::RunNext()
{
    std::function<void()> job;
    {
        std::lock_guard lock(_mutex);
        if (_jobs.empty()) {
            return false;
        }
        job = std::move(_jobs.front());
        // The job leaves the queue before it runs, and runs unlocked, because it may call Submit,
        // which takes the same non-recursive mutex.
        _jobs.pop_front();
    }
    job();
    return true;
}

std::size_t ManualWorkerExecutor::RunAll()
{
    std::size_t count = 0;
    // The queue is checked afresh each round, so this ends only once jobs stop submitting others.
    while (RunNext()) {
        ++count;
    }
    return count;
}

std::size_t ManualWorkerExecutor::PendingCount() const
{
    std::lock_guard lock(_mutex);
    return _jobs.size();
}

} // namespace Platform
