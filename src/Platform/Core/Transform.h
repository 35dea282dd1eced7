#pragma once

#include "Platform/Core/Mat4.h"
#include "Platform/Core/Quat.h"
#include "Platform/Core/Vec3.h"

namespace Platform {

// Where a scene object stands: position, rotation and scale. Objects have no parents, so their
// local values are their world values.
struct Transform {
    Vec3 LocalPosition {};
    Quat LocalRotation {};
    Vec3 LocalScale { Vec3::One() };

    Vec3 Right() const { return LocalRotation * Vec3::Right(); }
    Vec3 Up() const { return LocalRotation * Vec3::Up(); }
    Vec3 Forward() const { return LocalRotation * Vec3::Forward(); }

    // Turns the object by `degrees` about `axis`, the axis given in world space.
    void Rotate(float degrees, Vec3 axis);
    Mat4 LocalToWorld() const { return Mat4::TRS(LocalPosition, LocalRotation, LocalScale); }
};

} // namespace Platform
