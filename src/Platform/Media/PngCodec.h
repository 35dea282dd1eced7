#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Platform {

// PNG through libpng. Pixels are 8-bit, rows top-down, tightly packed; channels 1 (grey), 3 (RGB) or 4 (RGBA).
class PngCodec {
public:
    struct Image {
        int Width { 0 };
        int Height { 0 };
        int Channels { 0 };
        std::vector<std::uint8_t> Pixels;
    };

    // Empty on failure (bad size, channel count or buffer length).
    static std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> pixels, int width, int height, int channels);
    // None when the bytes are not a PNG libpng can read. Palette and 16-bit images come out as 8-bit.
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes);
};

} // namespace Platform
