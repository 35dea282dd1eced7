#pragma once

#include <cstdint>

namespace Platform {

// The simulator's seeded randomness: a 64-bit mix of a counter, so that any draw is found again from
// its seed and index alone, in every run and on every host.
struct SplitMix {
    static constexpr std::uint64_t Mix(std::uint64_t x)
    {
        x += 0x9E3779B97F4A7C15ull;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        return x ^ (x >> 31);
    }

    // 0 up to 1, from the top 24 bits.
    static constexpr float Uniform(std::uint64_t bits) { return static_cast<float>(bits >> 40) / static_cast<float>(1u << 24); }
};

} // namespace Platform
