/*
 * Keeps the pending delays in one process-wide list and ends them in one of two ways: fired once
 * due, or abandoned all together. Add stamps each timer with a rising sequence number, which
 * orders timers that share a due time. No lock guards the list.
 */
#include "Platform/Core/TimerQueue.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Platform::Detail {

namespace {

struct Timers {
    std::vector<std::shared_ptr<DelayTimer>> Waiting;
    std::uint64_t NextSequence { 1 };
};

Timers& TheTimers()
{
    // Never deleted, so the list outlives static destruction.
    static Timers* timers = new Timers();
    return *timers;
}

void DropEnded(Timers& timers)
{
    std::erase_if(timers.Waiting, [](const auto& timer) { return timer->State != DelayTimer::Status::Pending; });
}

} // namespace

void TimerQueue::Add(std::shared_ptr<DelayTimer> timer)
{
    Timers& timers = TheTimers();
    timer->Sequence = timers.NextSequence++;
    timers.Waiting.push_back(std::move(timer));
}

void TimerQueue::FireDue(double now)
{
    Timers& timers = TheTimers();
    DropEnded(timers);
    // Due timers are copied out because firing one may add to Waiting, which would invalidate a
    // loop over it.
    std::vector<std::shared_ptr<DelayTimer>> due;
    for (const auto& timer : timers.Waiting) {
        if (timer->Due <= now) {
            due.push_back(timer);
        }
    }
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->Due != b->Due ? a->Due < b->Due : a->Sequence < b->Sequence;
    });
    // A resumed task may cancel or start other delays: each timer is checked as it comes.
    for (const auto& timer : due) {
        timer->Fire();
    }
    DropEnded(timers);
}

void TimerQueue::AbandonAll()
{
    Timers& timers = TheTimers();
    while (!timers.Waiting.empty()) {
        // Taking the list first lets a timer added during Abandon land in the emptied one, which
        // the outer loop then drains too.
        auto waiting = std::exchange(timers.Waiting, {});
        for (const auto& timer : waiting) {
            timer->Abandon();
        }
    }
}

} // namespace Platform::Detail
