#pragma once

#include "Platform/Media/LinearTaps.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Platform {

// Scales the phone's screen frame to the size the window shows it at, linearly filtered: the
// window then takes only the pixels it shows, not the whole screen. Frames are rows of words
// 0xXXRRGGBB (the top byte ignored, and 0 in what it writes). Keeps its lookup tables between frames.
class FrameScaler {
public:
    // `out` holds outHeight rows of outWidth words, `outPitch` bytes apart.
    void Scale(std::span<const std::uint32_t> frame, int width, int height, std::uint32_t* out, int outPitch, int outWidth, int outHeight);

private:
    std::vector<LinearTaps::Tap> _columns;
    std::vector<LinearTaps::Tap> _rows;
    // Each column's two frame pixels and the second's weight.
    std::vector<std::int32_t> _first;
    std::vector<std::int32_t> _second;
    std::vector<std::uint16_t> _weight;
    std::vector<std::uint32_t> _upper;
    std::vector<std::uint32_t> _lower;
};

} // namespace Platform
