#pragma once

#include "Platform/Core/IClock.h"

namespace Platform {

// The process's monotonic clock.
class SteadyClock final : public IClock {
public:
    double Seconds() const override;
};

} // namespace Platform
