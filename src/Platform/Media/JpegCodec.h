#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Platform {

// JPEG encoding through libjpeg-turbo.
class JpegCodec {
public:
    // Encodes 8-bit RGBA pixels (rows top-down, tightly packed; the alpha is dropped) at a quality
    // of 1 to 100 (values outside are clamped). Empty on failure (bad size or buffer length).
    static std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> rgba, int width, int height, int quality);
};

} // namespace Platform
