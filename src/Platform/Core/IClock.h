#pragma once

namespace Platform {

// A source of seconds on a monotonic scale. The app runs on the steady clock; tests use a manual
// clock to place every moment exactly.
class IClock {
public:
    virtual ~IClock() = default;

    // Seconds since an origin of the clock's choosing; never decreases.
    virtual double Seconds() const = 0;
};

} // namespace Platform
