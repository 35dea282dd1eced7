/*
 * Smears a luma plane in place by averaging each pixel with others along the camera's travel.
 * Apply copies the plane to its scratch buffer, turns the travel into a short list of pixel
 * offsets, and writes each mean back into the frame.
 */
#include "Platform/Simulator/MotionBlur.h"

#include <algorithm>
#include <cmath>

namespace Platform {

// A uniform spread of length L has variance L x L / 12, so a 12 pixel smear counts as about 3.46.
float MotionBlur::Sigma(float length) { return std::fabs(length) / std::sqrt(12.0f); }

void MotionBlur::Apply(CameraImageBuffer& frame, Vec2 travel)
{
    const float length = travel.Length();
    // Written as a negation so that a NaN length returns too.
    if (!(length >= 0.5f) || frame.Planes.empty() || frame.Width < 1 || frame.Height < 1) {
        return;
    }
    CameraImageBuffer::Plane& plane = frame.Planes[0];
    const int w = frame.Width;
    const int h = frame.Height;
    const int stride = plane.RowStride;
    const int step = std::max(plane.PixelStride, 1);
    // The last row may end at its last pixel, without padding.
    if (plane.Data.size() < static_cast<std::size_t>(stride) * static_cast<std::size_t>(h - 1) + static_cast<std::size_t>((w - 1) * step) + 1) {
        return;
    }
    // The means overwrite the plane, so they must read from an untouched copy.
    _source = plane.Data;
    // Whole-pixel offsets along the way, one per pixel of it: the samples of a box filter.
    const int samples = std::clamp(static_cast<int>(std::ceil(length)) + 1, 2, MaxSamples);
    std::vector<std::pair<int, int>> offsets;
    offsets.reserve(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        // t runs from -0.5 to 0.5: a travel of (4, 0) takes 5 samples at offsets -2, -1, 0, 1 and
        // 2.
        const float t = static_cast<float>(i) / static_cast<float>(samples - 1) - 0.5f;
        offsets.emplace_back(static_cast<int>(std::lround(travel.x * t)), static_cast<int>(std::lround(travel.y * t)));
    }
    const float inverse = 1.0f / static_cast<float>(samples);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* out = plane.Data.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (const auto& [dx, dy] : offsets) {
                // The border repeats.
                const int sx = std::clamp(x + dx, 0, w - 1);
                const int sy = std::clamp(y + dy, 0, h - 1);
                sum += _source[static_cast<std::size_t>(sy) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(sx * step)];
            }
            out[static_cast<std::size_t>(x * step)] = static_cast<std::uint8_t>(std::lround(static_cast<float>(sum) * inverse));
        }
    }
}

} // namespace Platform
