#include "Platform/Core/SteadyClock.h"

#include <chrono>

namespace Platform {

double SteadyClock::Seconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace Platform
