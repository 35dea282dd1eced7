/*
 * Settles a wait once: the first call to find the timer pending and armed moves State on, and
 * later calls return early.
 */
#include "Platform/Core/DelayTimer.h"

#include <utility>

namespace Platform::Detail {

void DelayTimer::Fire()
{
    if (State != Status::Pending || !Resume) {
        return;
    }
    State = Status::Fired;
    Drop = nullptr;
    // Resume is emptied before it runs, so a nested call finds nothing left.
    std::exchange(Resume, nullptr)();
}

void DelayTimer::Cancel()
{
    if (State != Status::Pending || !Resume) {
        return;
    }
    State = Status::Canceled;
    Drop = nullptr;
    std::exchange(Resume, nullptr)();
}

void DelayTimer::Abandon()
{
    if (State != Status::Pending || !Drop) {
        return;
    }
    State = Status::Canceled;
    Resume = nullptr;
    std::exchange(Drop, nullptr)();
}

} // namespace Platform::Detail
