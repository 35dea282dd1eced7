/*
 * Builds transform and projection matrices, applies them to points and vectors, and multiplies and
 * inverts them. A default Mat4 is the identity, and most builders rely on that by writing only the
 * elements that differ. Access by index goes through one checked lookup, which Get, Set, Row,
 * Column and the matrix product share, while the other products name the elements directly.
 */
#include "Platform/Core/Mat4.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace Platform {

namespace {

// The elements are separate named members, not an array, so a table of member pointers maps
// indices to them; its order must match the mRC names.
constexpr float Mat4::*Elements[4][4] = {
    { &Mat4::m00, &Mat4::m01, &Mat4::m02, &Mat4::m03 },
    { &Mat4::m10, &Mat4::m11, &Mat4::m12, &Mat4::m13 },
    { &Mat4::m20, &Mat4::m21, &Mat4::m22, &Mat4::m23 },
    { &Mat4::m30, &Mat4::m31, &Mat4::m32, &Mat4::m33 },
};

float Mat4::*Element(int row, int column)
{
    // Both indices must be 0 to 3. For example, (1, 3) gives m13, the y translation.
    if (row < 0 || row > 3 || column < 0 || column > 3) {
        throw std::out_of_range("Mat4 element index out of range");
    }
    return Elements[row][column];
}

} // namespace

Mat4 Mat4::Translate(Vec3 t)
{
    Mat4 m;
    m.m03 = t.x;
    m.m13 = t.y;
    m.m23 = t.z;
    return m;
}

// Expects a unit quaternion; another length would bring in scaling or skew. A quarter turn about z
// has z = w = 0.7071, so zz and wz are both 1, which gives m00 = 0, m01 = -1 and m10 = 1: the x
// axis turns to y.
Mat4 Mat4::Rotate(Quat q)
{
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Mat4 m;
    m.m00 = 1.0f - (yy + zz), m.m01 = xy - wz, m.m02 = xz + wy;
    m.m10 = xy + wz, m.m11 = 1.0f - (xx + zz), m.m12 = yz - wx;
    m.m20 = xz - wy, m.m21 = yz + wx, m.m22 = 1.0f - (xx + yy);
    return m;
}

Mat4 Mat4::Scale(Vec3 s)
{
    Mat4 m;
    m.m00 = s.x;
    m.m11 = s.y;
    m.m22 = s.z;
    return m;
}

Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s)
{
    Mat4 m = Rotate(r);
    // Scaling the rotation's columns equals multiplying by a scale matrix on the right, so scale
    // acts first, along the object's own axes. The translation is written afterwards and stays
    // unscaled.
    m.m00 *= s.x, m.m10 *= s.x, m.m20 *= s.x;
    m.m01 *= s.y, m.m11 *= s.y, m.m21 *= s.y;
    m.m02 *= s.z, m.m12 *= s.z, m.m22 *= s.z;
    m.m03 = t.x, m.m13 = t.y, m.m23 = t.z;
    return m;
}

Mat4 Mat4::Perspective(float verticalFovDegrees, float aspect, float nearZ, float farZ)
{
    // The cotangent of half the view angle, after converting degrees to radians; at 90 degrees it
    // is 1.
    const float f = 1.0f / std::tan(verticalFovDegrees * 0.017453292f * 0.5f);
    // Starting from zero matters: the identity's m33 of 1 would add to the clip w, which must be
    // the depth alone.
    Mat4 m = Zero();
    m.m00 = f / aspect;
    m.m11 = f;
    // With near 1 and far 3, m22 is 2 and m23 is -3. Depth 1 gives -1 / 1 = -1, and depth 3 gives
    // 3 / 3 = 1.
    m.m22 = (farZ + nearZ) / (farZ - nearZ);
    m.m23 = -2.0f * farZ * nearZ / (farZ - nearZ);
    m.m32 = 1.0f;
    return m;
}

float Mat4::Get(int row, int column) const
{
    return this->*Element(row, column);
}

void Mat4::Set(int row, int column, float value)
{
    this->*Element(row, column) = value;
}

Vec4 Mat4::Row(int row) const
{
    return { Get(row, 0), Get(row, 1), Get(row, 2), Get(row, 3) };
}

Vec4 Mat4::Column(int column) const
{
    return { Get(0, column), Get(1, column), Get(2, column), Get(3, column) };
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const
{
    // Needed for projections, where w varies with depth. For affine matrices w stays 1, and
    // MultiplyPoint3x4 gets the same result without the division.
    const Vec4 r = *this * Vec4(p, 1.0f);
    return { r.x / r.w, r.y / r.w, r.z / r.w };
}

Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const
{
    return {
        m00 * p.x + m01 * p.y + m02 * p.z + m03,
        m10 * p.x + m11 * p.y + m12 * p.z + m13,
        m20 * p.x + m21 * p.y + m22 * p.z + m23,
    };
}

Vec3 Mat4::MultiplyVector(Vec3 v) const
{
    return {
        m00 * v.x + m01 * v.y + m02 * v.z,
        m10 * v.x + m11 * v.y + m12 * v.z,
        m20 * v.x + m21 * v.y + m22 * v.z,
    };
}

std::optional<Mat4> Mat4::Inverse() const
{
    // Cofactor expansion over 2x2 minors of the top and bottom row pairs.
    const float s0 = m00 * m11 - m10 * m01;
    const float s1 = m00 * m12 - m10 * m02;
    const float s2 = m00 * m13 - m10 * m03;
    const float s3 = m01 * m12 - m11 * m02;
    const float s4 = m01 * m13 - m11 * m03;
    const float s5 = m02 * m13 - m12 * m03;
    const float c5 = m22 * m33 - m32 * m23;
    const float c4 = m21 * m33 - m31 * m23;
    const float c3 = m21 * m32 - m31 * m22;
    const float c2 = m20 * m33 - m30 * m23;
    const float c1 = m20 * m32 - m30 * m22;
    const float c0 = m20 * m31 - m30 * m21;
    // Each product pairs a minor of the top two rows with the minor of the bottom two rows in the
    // remaining columns. The same twelve minors are used again for the elements below.
    const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Tested before the division, so the reciprocal is never taken of zero, infinity or NaN. Only
    // an exact zero counts as singular; a tiny determinant still gives an inverse.
    if (det == 0.0f || !std::isfinite(det)) {
        return std::nullopt;
    }
    const float k = 1.0f / det;
    Mat4 r;
    // From here on, each element is the transposed cofactor times the reciprocal of the
    // determinant.
    r.m00 = (m11 * c5 - m12 * c4 + m13 * c3) * k;
    r.m01 = (-m01 * c5 + m02 * c4 - m03 * c3) * k;
    r.m02 = (m31 * s5 - m32 * s4 + m33 * s3) * k;
    r.m03 = (-m21 * s5 + m22 * s4 - m23 * s3) * k;
    r.m10 = (-m10 * c5 + m12 * c2 - m13 * c1) * k;
    r.m11 = (m00 * c5 - m02 * c2 + m03 * c1) * k;
    r.m12 = (-m30 * s5 + m32 * s2 - m33 * s1) * k;
    r.m13 = (m20 * s5 - m22 * s2 + m23 * s1) * k;
    r.m20 = (m10 * c4 - m11 * c2 + m13 * c0) * k;
    r.m21 = (-m00 * c4 + m01 * c2 - m03 * c0) * k;
    r.m22 = (m30 * s4 - m31 * s2 + m33 * s0) * k;
    r.m23 = (-m20 * s4 + m21 * s2 - m23 * s0) * k;
    r.m30 = (-m10 * c3 + m11 * c1 - m12 * c0) * k;
    r.m31 = (m00 * c3 - m01 * c1 + m02 * c0) * k;
    r.m32 = (-m30 * s3 + m31 * s1 - m32 * s0) * k;
    r.m33 = (m20 * s3 - m21 * s1 + m22 * s0) * k;
    return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b)
{
    // The product is built in its own matrix, so assigning it back to an operand, as in a = a * b,
    // is fine.
    Mat4 r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            r.Set(row, column,
                a.Get(row, 0) * b.Get(0, column) + a.Get(row, 1) * b.Get(1, column) + a.Get(row, 2) * b.Get(2, column)
                    + a.Get(row, 3) * b.Get(3, column));
        }
    }
    return r;
}

Vec4 operator*(const Mat4& m, Vec4 v)
{
    return {
        m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w,
        m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
        m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w,
        m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w,
    };
}

} // namespace Platform
