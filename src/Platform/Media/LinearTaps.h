#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Platform {

// Where each pixel along one axis of a scaled picture samples its source, linearly between two
// source pixels, as a GPU's linear filter with clamped edges does. The source spans `fit` times
// the target's extent, centred (1 when it just fits, more when it overflows and is cropped).
struct LinearTaps {
    // The two source pixels and the second's weight, in 256ths.
    struct Tap {
        int First { 0 };
        int Second { 0 };
        int Weight { 0 };
    };

    // Mixes the three low bytes of two words, each weighted in 256ths (`weight` for b's), in two
    // multiplies: bytes 0 and 2 together, then byte 1.
    static std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int weight)
    {
        const auto second = static_cast<std::uint32_t>(weight);
        const std::uint32_t first = 256u - second;
        const std::uint32_t outer = (((a & 0xFF00FFu) * first + (b & 0xFF00FFu) * second + 0x800080u) >> 8) & 0xFF00FFu;
        const std::uint32_t middle = (((a & 0xFF00u) * first + (b & 0xFF00u) * second + 0x8000u) >> 8) & 0xFF00u;
        return outer | middle;
    }

    static void Make(std::vector<Tap>& taps, int targetSize, int sourceSize, float fit = 1.0f)
    {
        taps.resize(static_cast<std::size_t>(std::max(targetSize, 0)));
        for (int i = 0; i < targetSize; ++i) {
            // The target pixel's centre in the source's 0..1, then in pixels whose centres are at +0.5.
            const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(targetSize);
            const float at = (0.5f + (t - 0.5f) / fit) * static_cast<float>(sourceSize) - 0.5f;
            const float below = std::floor(at);
            const int first = static_cast<int>(below);
            Tap& tap = taps[static_cast<std::size_t>(i)];
            tap.First = std::clamp(first, 0, sourceSize - 1);
            tap.Second = std::clamp(first + 1, 0, sourceSize - 1);
            tap.Weight = std::clamp(static_cast<int>(std::lround((at - below) * 256.0f)), 0, 256);
        }
    }
};

} // namespace Platform
