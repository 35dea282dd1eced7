#pragma once

#include "Platform/Core/Vec2.h"
#include "Platform/Core/Vec3.h"

namespace Platform {

// The horizontal floor the device detects: a rectangle at a height, offered for ray casts.
struct FloorPlane {
    // World y of the floor, metres.
    float Height { 0.0f };
    // World (x, z) of the rectangle's centre and its extent along x and z, metres.
    Vec2 Centre { 0.0f, 0.0f };
    Vec2 Extent { 6.0f, 6.0f };

    // The point where the ray from `origin` along `direction` meets the floor inside the rectangle;
    // false for a ray that runs parallel to it, away from it or meets it outside the rectangle.
    bool Raycast(Vec3 origin, Vec3 direction, Vec3& hit) const;
};

} // namespace Platform
