/*
 * Supplies a plain four-float value type whose functions are constexpr and work component by
 * component, treating w like the other three.
 */
#pragma once

#include "Platform/Core/Vec3.h"

namespace Platform {

// A 4D float vector: homogeneous points (w = 1), directions (w = 0) and clip coordinates.
struct Vec4 {
    float x { 0.0f };
    float y { 0.0f };
    float z { 0.0f };
    float w { 0.0f };

    // All zero, w included, so a default value is not a homogeneous point.
    constexpr Vec4() = default;
    constexpr Vec4(float xValue, float yValue, float zValue, float wValue) : x(xValue), y(yValue), z(zValue), w(wValue) { }
    constexpr Vec4(Vec3 v, float wValue) : x(v.x), y(v.y), z(v.z), w(wValue) { }

    // Drops w without dividing by it; a clip coordinate needs the division done separately.
    constexpr Vec3 Xyz() const { return { x, y, z }; }
    static constexpr float Dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    friend constexpr Vec4 operator+(Vec4 a, Vec4 b) { return { a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w }; }
    friend constexpr Vec4 operator-(Vec4 a, Vec4 b) { return { a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w }; }
    // Scales w as well: (1, 2, 3, 1) * 2 is (2, 4, 6, 2).
    friend constexpr Vec4 operator*(Vec4 a, float s) { return { a.x * s, a.y * s, a.z * s, a.w * s }; }
    friend constexpr bool operator==(Vec4 a, Vec4 b) = default;
};

} // namespace Platform
