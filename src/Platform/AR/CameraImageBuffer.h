#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

// The pixels of one camera image as the platform hands them to the CPU: planes of 8-bit samples,
// plane 0 the luma (Y) plane.
struct CameraImageBuffer {
    struct Plane {
        std::vector<std::uint8_t> Data;
        // Bytes from one row to the next, and from one pixel to the next within a row.
        int RowStride { 0 };
        int PixelStride { 1 };
    };

    int Width { 0 };
    int Height { 0 };
    std::vector<Plane> Planes;
};

} // namespace Platform
