#pragma once

#include "Platform/Core/Mat4.h"

#include <optional>

namespace Platform {

// What the platform tells about one camera frame.
struct CameraFrameEventArgs {
    // Maps viewport points to the camera image's normalised coordinates; not every frame has one.
    std::optional<Mat4> DisplayMatrix;
};

} // namespace Platform
