#pragma once

#include "Platform/Core/Vec2.h"

namespace Platform {

// The AR camera's pinhole model, in pixels of the image of `Width` x `Height` it refers to.
struct CameraIntrinsics {
    Vec2 FocalLength {};
    Vec2 PrincipalPoint {};
    int Width { 0 };
    int Height { 0 };
};

} // namespace Platform
