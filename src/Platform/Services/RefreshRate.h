#pragma once

#include <cstdint>

namespace Platform {

// A display mode's refresh rate in hertz, as the ratio Numerator / Denominator (59.94 Hz is 60000/1001).
struct RefreshRate {
    std::uint32_t Numerator { 60 };
    std::uint32_t Denominator { 1 };
};

} // namespace Platform
