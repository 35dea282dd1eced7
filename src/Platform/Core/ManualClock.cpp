/*
 * Moves a hand-driven clock forward, to a given moment or by a given step, and throws on a
 * backward move before the stored time changes.
 */
#include "Platform/Core/ManualClock.h"

#include <stdexcept>

namespace Platform {

void ManualClock::Set(double seconds)
{
    // Setting the current time again is accepted, as is advancing by zero.
    if (seconds < _seconds.load()) {
        throw std::invalid_argument("ManualClock cannot go backwards");
    }
    _seconds.store(seconds);
}

void ManualClock::Advance(double seconds)
{
    if (seconds < 0.0) {
        throw std::invalid_argument("ManualClock cannot go backwards");
    }
    _seconds.store(_seconds.load() + seconds);
}

} // namespace Platform
