/*
 * Builds rotations from an axis and angle or from a viewing direction, and combines, inverts and
 * applies them. Input without a usable direction or length gives the identity rather than a
 * division by zero. Rotating a vector assumes a unit quaternion, which the builders here produce.
 */
#include "Platform/Core/Quat.h"

#include <cmath>

namespace Platform {

namespace {

constexpr float DegreesToRadians = 0.017453292f;

// The shortest rotation taking the unit vector `from` to the unit vector `to`.
Quat FromTo(Vec3 from, Vec3 to)
{
    const float d = Vec3::Dot(from, to);
    // For nearly opposite vectors the cross product vanishes and gives no axis, so a half turn
    // about any perpendicular axis is used. The second cross product serves when `from` lies along
    // Up.
    if (d < -0.999999f) {
        Vec3 axis = Vec3::Cross(Vec3::Up(), from);
        if (axis.LengthSquared() < 1e-6f) {
            axis = Vec3::Cross(Vec3::Right(), from);
        }
        return Quat::AngleAxis(180.0f, axis);
    }
    const Vec3 c = Vec3::Cross(from, to);
    // Adding 1 to w halves the angle without trigonometry. From z to x, d is 0 and c is (0, 1, 0),
    // so (0, 1, 0, 1) normalizes to a quarter turn about y.
    return Quat(c.x, c.y, c.z, 1.0f + d).Normalized();
}

} // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis)
{
    const Vec3 n = axis.Normalized();
    if (n == Vec3::Zero()) {
        return Identity();
    }
    const float half = degrees * DegreesToRadians * 0.5f;
    const float s = std::sin(half);
    return { n.x * s, n.y * s, n.z * s, std::cos(half) };
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up)
{
    const Vec3 f = forward.Normalized();
    if (f == Vec3::Zero()) {
        return Identity();
    }
    Vec3 r = Vec3::Cross(up, f);
    // When `up` is zero or parallel to the view direction it cannot fix the roll, so the shortest
    // turn from Forward is taken instead.
    if (r.LengthSquared() < 1e-12f) {
        return FromTo(Vec3::Forward(), f);
    }
    r = r.Normalized();
    // Recomputed from f and r, so the given `up` need not be perpendicular to `forward`.
    const Vec3 u = Vec3::Cross(f, r);

    // The rotation matrix has the columns r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0.0f) {
        // Here s is four times w. Looking along x with y up gives a trace of 1, so s is 2.828 and
        // both y and w come out as 0.7071.
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = { (m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s };
    } else if (m00 > m11 && m00 > m22) {
        // With a trace of zero or less, w may be near zero and a poor divisor. These branches
        // divide by the largest of x, y and z instead, chosen by the largest diagonal element.
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = { 0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s };
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = { (m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s };
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = { (m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s };
    }
    return q.Normalized();
}

Quat Quat::Normalized() const
{
    const float length = std::sqrt(Dot(*this, *this));
    // Written as a negated comparison so that a NaN length also gives the identity.
    if (!(length > 1e-12f)) {
        return Identity();
    }
    return { x / length, y / length, z / length, w / length };
}

Quat Quat::Inverse() const
{
    const float lengthSquared = Dot(*this, *this);
    if (!(lengthSquared > 0.0f)) {
        return Identity();
    }
    // The conjugate over the squared length, which inverts quaternions of other lengths too; for a
    // unit one the division changes nothing.
    return { -x / lengthSquared, -y / lengthSquared, -z / lengthSquared, w / lengthSquared };
}

// The order matters: a * b turns by b first and then by a, as with Mat4.
Quat operator*(Quat a, Quat b)
{
    return {
        a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
        a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
        a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
        a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
    };
}

Vec3 operator*(Quat q, Vec3 v)
{
    // The same terms as in Mat4::Rotate, applied directly; the two must stay in step so that both
    // turn a vector alike.
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {
        (1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
        (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
        (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z,
    };
}

} // namespace Platform
