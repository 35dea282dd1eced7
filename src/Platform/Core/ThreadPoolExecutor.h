#pragma once

#include "Platform/Core/IWorkerExecutor.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform {

// A fixed set of threads taking jobs in the order submitted. Destruction runs the jobs already
// submitted, then joins the threads, so no submitted work is lost.
class ThreadPoolExecutor final : public IWorkerExecutor {
public:
    explicit ThreadPoolExecutor(unsigned threadCount);
    ~ThreadPoolExecutor() override;
    ThreadPoolExecutor(const ThreadPoolExecutor&) = delete;
    ThreadPoolExecutor& operator=(const ThreadPoolExecutor&) = delete;

    void Submit(std::function<void()> job) override;
    unsigned ThreadCount() const { return static_cast<unsigned>(_threads.size()); }

private:
    void Work();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
    bool _stopping { false };
    std::vector<std::thread> _threads;
};

} // namespace Platform
