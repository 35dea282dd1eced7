#pragma once

#include "Platform/Core/Quat.h"
#include "Platform/Core/Vec3.h"
#include "Platform/Core/Vec4.h"

#include <optional>

namespace Platform {

// A 4x4 float matrix; element mRC is row R, column C. Points are columns multiplied from the right,
// so a transform's translation is in m03, m13, m23 and a * b applies b first.
struct Mat4 {
    float m00 { 1.0f }, m01 { 0.0f }, m02 { 0.0f }, m03 { 0.0f };
    float m10 { 0.0f }, m11 { 1.0f }, m12 { 0.0f }, m13 { 0.0f };
    float m20 { 0.0f }, m21 { 0.0f }, m22 { 1.0f }, m23 { 0.0f };
    float m30 { 0.0f }, m31 { 0.0f }, m32 { 0.0f }, m33 { 1.0f };

    static constexpr Mat4 Identity() { return {}; }
    static constexpr Mat4 Zero() { return FromRows({}, {}, {}, {}); }
    static constexpr Mat4 FromRows(Vec4 r0, Vec4 r1, Vec4 r2, Vec4 r3)
    {
        Mat4 m;
        m.m00 = r0.x, m.m01 = r0.y, m.m02 = r0.z, m.m03 = r0.w;
        m.m10 = r1.x, m.m11 = r1.y, m.m12 = r1.z, m.m13 = r1.w;
        m.m20 = r2.x, m.m21 = r2.y, m.m22 = r2.z, m.m23 = r2.w;
        m.m30 = r3.x, m.m31 = r3.y, m.m32 = r3.z, m.m33 = r3.w;
        return m;
    }
    static Mat4 Translate(Vec3 t);
    static Mat4 Rotate(Quat q);
    static Mat4 Scale(Vec3 s);
    // Translation * rotation * scale.
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    // Camera-local (z forward) to clip space: clip w is the depth z, x and y map to -1..1 across
    // the view with y up, and z to -1 at `nearZ` and 1 at `farZ`.
    static Mat4 Perspective(float verticalFovDegrees, float aspect, float nearZ, float farZ);

    float Get(int row, int column) const;
    void Set(int row, int column, float value);
    Vec4 Row(int row) const;
    Vec4 Column(int column) const;

    // The full product with (p, 1), divided by the resulting w.
    Vec3 MultiplyPoint(Vec3 p) const;
    // The affine product with (p, 1); the bottom row is ignored.
    Vec3 MultiplyPoint3x4(Vec3 p) const;
    // The product with (v, 0): rotation and scale only.
    Vec3 MultiplyVector(Vec3 v) const;
    // None when the matrix is singular or not finite.
    std::optional<Mat4> Inverse() const;

    friend Mat4 operator*(const Mat4& a, const Mat4& b);
    friend Vec4 operator*(const Mat4& m, Vec4 v);
    friend constexpr bool operator==(const Mat4& a, const Mat4& b) = default;
};

} // namespace Platform
