#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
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

    // The largest image Decode takes, checked on the header before anything is allocated: the screen
    // is 1080 x 2340 (2.5 M pixels), so 16.8 M pixels (64 MiB as RGBA) holds six screens, and a side
    // of 8192 more than three screens end to end.
    static constexpr std::uint32_t MaxSide = 8192;
    static constexpr std::uint64_t MaxPixels = 4096ull * 4096ull;

    // How hard Encode works: Small for pictures that are kept (screenshots, screens), Fast for
    // pictures written while a frame waits (debug images), larger files in much less time.
    enum class Compression { Small, Fast };

    // In one pass, as 8-bit grey, RGB or RGBA with an sRGB chunk. Empty on failure (bad size,
    // channel count or buffer length).
    static std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> pixels, int width, int height, int channels,
        Compression compression = Compression::Small);
    // None when the bytes are not a PNG libpng can read, a chunk claims more bytes than the file
    // holds, or the image is larger than the bounds above; `error` then says why. Nothing is
    // allocated on a size the file only claims. Palette and 16-bit images come out as 8-bit.
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
};

} // namespace Platform
