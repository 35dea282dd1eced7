#pragma once

#include "Platform/Media/LinearTaps.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Platform {

class RenderTexture;
class Texture2D;

// Scales a picture to cover a target, centred, cropping what overflows, with bilinear filtering
// and clamped edges: what a linearly sampled quad covering the target draws, made on the CPU,
// where the software rasteriser costs several times as much for the same pixels. Keeps its
// lookup tables between frames; one per view, any thread.
class PictureCover {
public:
    // How much of the target's normalised extent (-1..1 on each axis) the whole picture spans:
    // at least 1 on both, more on the axis it overflows.
    struct Fit {
        float X { 1.0f };
        float Y { 1.0f };
    };

    static Fit FitOf(int pictureWidth, int pictureHeight, int targetWidth, int targetHeight);

    // Fills the target with the picture (RGB24 or RGBA32), opaque. A picture of another format or
    // without pixels leaves the target untouched and returns false.
    bool Draw(const Texture2D& picture, RenderTexture& target);

private:
    using Tap = LinearTaps::Tap;
    // One picture row at the target's width: R, G, B, A per column.
    void Widen(const std::uint8_t* row, int channels, std::vector<std::uint8_t>& out) const;

    std::vector<Tap> _columns;
    std::vector<Tap> _rows;
    std::vector<std::uint8_t> _upper;
    std::vector<std::uint8_t> _lower;
};

} // namespace Platform
