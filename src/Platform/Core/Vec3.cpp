/*
 * Computes lengths, unit vectors and angles, with cut-offs that avoid dividing by almost zero.
 */
#include "Platform/Core/Vec3.h"

#include <algorithm>
#include <cmath>

namespace Platform {

float Vec3::Length() const
{
    return std::sqrt(LengthSquared());
}

Vec3 Vec3::Normalized() const
{
    const float length = Length();
    // Negated so that a NaN length also gives zero.
    if (!(length > 1e-5f)) {
        return Zero();
    }
    return *this / length;
}

float Vec3::Distance(Vec3 a, Vec3 b)
{
    return (a - b).Length();
}

float Vec3::Angle(Vec3 from, Vec3 to)
{
    const float denominator = std::sqrt(from.LengthSquared() * to.LengthSquared());
    if (!(denominator > 1e-15f)) {
        return 0.0f;
    }
    // Rounding can push the ratio just past 1, where acos returns NaN.
    const float cosine = std::clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * 57.29578f;
}

} // namespace Platform
