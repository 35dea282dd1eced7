/*
 * Holds the Vec2 operations that need a square root or text formatting; Distance is the Length of
 * the difference.
 */
#include "Platform/Core/Vec2.h"

#include "Platform/Core/Format.h"

#include <cmath>

namespace Platform {

float Vec2::Length() const
{
    return std::sqrt(x * x + y * y);
}

float Vec2::Distance(Vec2 a, Vec2 b)
{
    return (a - b).Length();
}

std::string Vec2::ToString() const
{
    return Format("({0:F2}, {1:F2})", x, y);
}

} // namespace Platform
