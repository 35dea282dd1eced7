#pragma once

#include "Platform/Core/Pose.h"

#include <memory>

namespace Platform {

class Plane;

// Where a ray from the screen meets a detected plane.
struct RaycastHit {
    // The hit point, turned as the plane is.
    Platform::Pose Pose {};
    // From the camera, metres.
    float Distance { 0.0f };
    std::shared_ptr<Platform::Plane> Plane;
};

} // namespace Platform
