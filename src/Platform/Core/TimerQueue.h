#pragma once

#include "Platform/Core/DelayTimer.h"

#include <cstddef>
#include <memory>

namespace Platform::Detail {

// The waiting Delays, fired by the frame loop once per frame. Main thread only.
class TimerQueue {
public:
    static void Add(std::shared_ptr<DelayTimer> timer);
    // Fires every pending timer due at `now` (seconds since start-up), earliest first, ties in the
    // order the waits began.
    static void FireDue(double now);
    // Drops every waiting task (the frame loop's reset).
    static void AbandonAll();
};

} // namespace Platform::Detail
