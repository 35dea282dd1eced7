#pragma once

#include "Platform/AR/CameraImageBuffer.h"
#include "Platform/Core/Vec2.h"

#include <cstdint>
#include <vector>

namespace Platform {

// The smear of a camera that moves while its shutter is open: every pixel of the luma plane
// becomes the mean of the scene along the way the image moved during the exposure. Keeps its
// scratch row between frames; main thread.
class MotionBlur {
public:
    // Longest smear sampled, pixels; longer ones are sampled more sparsely.
    static constexpr int MaxSamples = 48;

    // Smears plane 0 along `travel`, the image motion during the exposure in pixels, centred on
    // each pixel. Under half a pixel changes nothing.
    void Apply(CameraImageBuffer& frame, Vec2 travel);

    // The blur's standard deviation in pixels: that of a box `length` pixels long.
    static float Sigma(float length);

private:
    std::vector<std::uint8_t> _source;
};

} // namespace Platform
