#pragma once

#include "Platform/Core/IClock.h"

#include <atomic>

namespace Platform {

// A clock that only moves when told. Worker threads may read it while the test sets it.
class ManualClock final : public IClock {
public:
    explicit ManualClock(double seconds = 0.0) : _seconds(seconds) { }

    double Seconds() const override { return _seconds.load(); }
    // Going backwards is refused: the clock is monotonic like the real one.
    void Set(double seconds);
    void Advance(double seconds);
    void AdvanceMilliseconds(double milliseconds) { Advance(milliseconds / 1000.0); }

private:
    std::atomic<double> _seconds { 0.0 };
};

} // namespace Platform
