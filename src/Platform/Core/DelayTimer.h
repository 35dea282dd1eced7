#pragma once

#include <cstdint>
#include <functional>

namespace Platform::Detail {

// One waiting Delay. Main thread only: a cancellation asked for on another thread reaches the
// timer through the main-thread queue.
struct DelayTimer {
    enum class Status { Pending, Fired, Canceled };

    double Due { 0.0 };
    std::uint64_t Sequence { 0 };
    Status State { Status::Pending };
    // Set once the task has suspended on the timer.
    std::function<void()> Resume;
    std::function<void()> Drop;

    // The wait ends normally, or with its cancellation; each only while pending and armed.
    void Fire();
    void Cancel();
    // The waiting task is dropped, its body not resumed.
    void Abandon();
};

} // namespace Platform::Detail
