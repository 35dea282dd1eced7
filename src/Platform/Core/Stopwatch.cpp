#include "Platform/Core/Stopwatch.h"

namespace Platform {

std::int64_t Stopwatch::ElapsedMilliseconds() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - _start).count();
}

} // namespace Platform
