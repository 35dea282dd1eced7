#include "Platform/Core/ThreadPoolExecutor.h"

#include <algorithm>
#include <utility>

namespace Platform {

ThreadPoolExecutor::ThreadPoolExecutor(unsigned threadCount)
{
    threadCount = std::max(1u, threadCount);
    _threads.reserve(threadCount);
    for (unsigned i = 0; i < threadCount; ++i) {
        _threads.emplace_back([this] { Work(); });
    }
}

ThreadPoolExecutor::~ThreadPoolExecutor()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& thread : _threads) {
        thread.join();
    }
}

void ThreadPoolExecutor::Submit(std::function<void()> job)
{
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
}

void ThreadPoolExecutor::Work()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_jobs.empty()) {
                return;
            }
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        job();
    }
}

} // namespace Platform
