#pragma once

#include "Platform/Core/Pose.h"

namespace Platform {

// Where the camera is at one moment of a path, in seconds from the path's start.
struct CameraKeyframe {
    double Time { 0.0 };
    Platform::Pose Pose {};
};

} // namespace Platform
