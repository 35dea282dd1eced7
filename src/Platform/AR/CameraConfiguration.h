#pragma once

namespace Platform {

// One mode the camera can run in: the size of the images it hands out for CPU access.
struct CameraConfiguration {
    int Width { 0 };
    int Height { 0 };

    friend constexpr bool operator==(const CameraConfiguration&, const CameraConfiguration&) = default;
};

} // namespace Platform
