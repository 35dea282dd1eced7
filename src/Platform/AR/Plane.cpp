/*
 * Gives a detected plane's pose and tests whether a local point lies on its surface. Screen ray
 * casts use both: the pose to find the hit, then the test to reject hits outside the outline.
 */
#include "Platform/AR/Plane.h"

#include <cmath>
#include <cstddef>

namespace Platform {

Pose Plane::Pose() const
{
    const auto holder = Holder();
    if (!holder) {
        return {};
    }
    return { holder->Transform().LocalPosition, holder->Transform().LocalRotation };
}

bool Plane::ContainsLocal(Vec2 point) const
{
    if (Boundary.empty()) {
        return std::fabs(point.x) <= Size.x * 0.5f && std::fabs(point.y) <= Size.y * 0.5f;
    }
    // Fewer than three corners enclose no area.
    if (Boundary.size() < 3) {
        return false;
    }
    // Even-odd crossings of a ray towards +x; a point on an edge is within.
    bool inside = false;
    for (std::size_t i = 0, j = Boundary.size() - 1; i < Boundary.size(); j = i++) {
        const Vec2 a = Boundary[i];
        const Vec2 b = Boundary[j];
        const Vec2 ab = b - a;
        const Vec2 ap = point - a;
        const float cross = ab.x * ap.y - ab.y * ap.x;
        const bool between = Vec2::Dot(ap, ab) >= 0.0f && Vec2::Dot(ap, ab) <= ab.LengthSquared();
        // The cross product is near zero when the point is on the edge's line, and the tolerance
        // grows with the edge's squared length.
        if (std::fabs(cross) <= 1e-7f * (1.0f + ab.LengthSquared()) && between) {
            return true;
        }
        // Holds only when the ends differ in y, so the division below is never by zero. For the
        // square (0,0), (2,0), (2,2), (0,2) and point (1,1), only the edge at x = 2 flips the
        // result, giving inside.
        if ((a.y > point.y) != (b.y > point.y)) {
            const float crossingX = a.x + (point.y - a.y) * ab.x / ab.y;
            if (point.x < crossingX) {
                inside = !inside;
            }
        }
    }
    return inside;
}

} // namespace Platform
