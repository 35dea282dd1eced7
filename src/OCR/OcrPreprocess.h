#pragma once

#include <cstdint>
#include <span>

namespace KelvarraAR {

// Grey-level filters applied to the rectified plaque before OCR. They work in place on the first
// `count` bytes (or w x h bytes) of a packed 8-bit image and throw std::invalid_argument when the
// buffer is shorter than that.
class OcrPreprocess {
public:
    OcrPreprocess() = delete;

    // The first level at which the running count reaches count x pct (truncated); 255 when none does.
    static int Percentile(std::span<const std::int32_t, 256> hist, int count, float pct);
    // Stretches the levels between two percentiles to 0..255, widening a span of fewer than 24 levels.
    static void StretchContrast(std::span<std::uint8_t> img, int count, float lowPct, float highPct);
    // True when the median level is below 128 (for an even count, the mean of the two middle levels).
    static bool IsLightOnDark(std::span<const std::uint8_t> img, int count);
    static void Invert(std::span<std::uint8_t> img, int count);
    // 255 where a pixel is brighter than (1 - t) times the mean of its window (clipped at the border),
    // else 0. Every window sum uses the levels before thresholding.
    static void AdaptiveThreshold(std::span<std::uint8_t> img, int w, int h, int window, float t);
};

} // namespace KelvarraAR
