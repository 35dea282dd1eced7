/*
 * Converts a position and rotation into matrices for both directions, composing the inverse
 * directly instead of using the general Mat4::Inverse.
 */
#include "Platform/Core/Pose.h"

namespace Platform {

Mat4 Pose::LocalToWorld() const
{
    return Mat4::TRS(Position, Rotation, Vec3::One());
}

Mat4 Pose::WorldToLocal() const
{
    const Quat inverse = Rotation.Inverse();
    // Undoing p' = R * p + t gives R⁻¹ * p' - R⁻¹ * t, so the translation must be turned back as
    // well as negated.
    const Vec3 t = -(inverse * Position);
    Mat4 m = Mat4::Rotate(inverse);
    m.m03 = t.x;
    m.m13 = t.y;
    m.m23 = t.z;
    return m;
}

} // namespace Platform
