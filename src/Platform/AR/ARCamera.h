#pragma once

#include "Platform/Core/Mat4.h"
#include "Platform/Core/Pose.h"
#include "Platform/Core/Vec3.h"

namespace Platform {

// The scene camera that the AR platform moves with the device. Camera-local space: x right, y up,
// z along the view, positive in front. The platform (or a test) sets the pose and projection;
// main thread only.
class ARCamera {
public:
    Platform::Pose Pose {};
    // Camera-local to clip space (see Mat4::Perspective).
    Mat4 ProjectionMatrix {};

    Mat4 WorldToCamera() const { return Pose.WorldToLocal(); }
    // x and y from 0 to 1 across the view (y up), z the depth in front of the camera in metres.
    Vec3 WorldToViewportPoint(Vec3 world) const;
};

} // namespace Platform
