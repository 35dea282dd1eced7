#pragma once

#include "Platform/Core/IWorkerExecutor.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace Platform {

// Holds the submitted jobs until the test runs them, on the test's own thread, so that a job
// ends between two chosen frames.
class ManualWorkerExecutor final : public IWorkerExecutor {
public:
    void Submit(std::function<void()> job) override;

    // Runs the oldest waiting job; false when none waits.
    bool RunNext();
    // Runs the waiting jobs, also those they submit; returns how many ran.
    std::size_t RunAll();
    std::size_t PendingCount() const;

private:
    mutable std::mutex _mutex;
    std::deque<std::function<void()>> _jobs;
};

} // namespace Platform
