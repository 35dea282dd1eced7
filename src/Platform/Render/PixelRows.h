#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform {

// The two passes of a linearly filtered scale over pixels of four 8-bit channels: widening a row
// through its column taps, and mixing two widened rows. Each channel is mixed on its own as
// (a * (256 - w) + b * w + 128) >> 8, w in 256ths, so the result does not depend on the channels'
// order. Vectorised with AVX2 where the processor has it; the same results either way.
struct PixelRows {
    // How a widened pixel is written: with red and blue exchanged (RGBA bytes into the screen's
    // 0xXXRRGGBB words), then `(pixel & Keep) | Set` on the word.
    struct Store {
        bool SwapRedBlue { false };
        std::uint32_t Keep { 0xFFFFFFFFu };
        std::uint32_t Set { 0 };
    };

    // out[x] mixes the pixels `first[x]` and `second[x]` of `row` (counted in pixels of `channels`
    // bytes, 3 or 4; a missing fourth byte reads as 0) by `weight[x]`.
    static void Widen(const std::uint8_t* row, int channels, const std::int32_t* first, const std::int32_t* second, const std::uint16_t* weight,
        std::uint32_t* out, std::size_t count, Store store);
    // Widen for four-byte pixels whose second tap is the one after the first, `first[x] + 1`: each
    // pair is read at once.
    static void WidenAdjacent(const std::uint8_t* row, const std::int32_t* first, const std::uint16_t* weight, std::uint32_t* out, std::size_t count,
        Store store);
    // Widen for two rows of four-byte pixels side by side, the second's pixels each one pixel after
    // the first's (a frame turned a quarter, its columns read as rows): both are widened at once.
    static void WidenSideBySide(const std::uint8_t* row, const std::int32_t* first, const std::int32_t* second, const std::uint16_t* weight,
        std::uint32_t* out, std::uint32_t* outNext, std::size_t count, Store store);
    // out[x] mixes upper[x] and lower[x] by `weight` (lower's share); `out` may be either input.
    static void Mix(const std::uint32_t* upper, const std::uint32_t* lower, int weight, std::uint32_t* out, std::size_t count);

    // The plain loops, which the vector code must match.
    static void WidenScalar(const std::uint8_t* row, int channels, const std::int32_t* first, const std::int32_t* second,
        const std::uint16_t* weight, std::uint32_t* out, std::size_t count, Store store);
    static void MixScalar(const std::uint32_t* upper, const std::uint32_t* lower, int weight, std::uint32_t* out, std::size_t count);
};

} // namespace Platform
