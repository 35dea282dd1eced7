#pragma once

#include "Platform/Core/Mat4.h"
#include "Platform/Core/Quat.h"
#include "Platform/Core/Vec3.h"

namespace Platform {

// A position and a rotation in world space, without scale.
struct Pose {
    Vec3 Position {};
    Quat Rotation {};

    Vec3 Right() const { return Rotation * Vec3::Right(); }
    Vec3 Up() const { return Rotation * Vec3::Up(); }
    Vec3 Forward() const { return Rotation * Vec3::Forward(); }

    Mat4 LocalToWorld() const;
    // The exact rigid inverse of LocalToWorld.
    Mat4 WorldToLocal() const;

    friend constexpr bool operator==(const Pose& a, const Pose& b) = default;
};

} // namespace Platform
