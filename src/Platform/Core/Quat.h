#pragma once

#include "Platform/Core/Vec3.h"

namespace Platform {

// A rotation as a unit quaternion (x, y, z imaginary, w real). Angles are degrees; a positive angle
// turns clockwise when looking along the axis (left-handed), so 90 degrees about Up takes Forward to Right.
struct Quat {
    float x { 0.0f };
    float y { 0.0f };
    float z { 0.0f };
    float w { 1.0f };

    constexpr Quat() = default;
    constexpr Quat(float xValue, float yValue, float zValue, float wValue) : x(xValue), y(yValue), z(zValue), w(wValue) { }

    static constexpr Quat Identity() { return { 0.0f, 0.0f, 0.0f, 1.0f }; }
    static Quat AngleAxis(float degrees, Vec3 axis);
    // The rotation whose Forward is `forward` and whose Up lies in the plane of `forward` and `up`.
    // A zero forward gives the identity; an up parallel to forward gives the shortest turn from Forward.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());

    static constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    Quat Normalized() const;
    Quat Inverse() const;

    // a * b turns by b first, then by a.
    friend Quat operator*(Quat a, Quat b);
    friend Vec3 operator*(Quat q, Vec3 v);
    friend constexpr bool operator==(Quat a, Quat b) = default;
};

} // namespace Platform
