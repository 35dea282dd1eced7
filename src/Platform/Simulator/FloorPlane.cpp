/*
 * Intersects a ray with a bounded horizontal plane, writing the hit point only on success.
 */
#include "Platform/Simulator/FloorPlane.h"

#include <cmath>

namespace Platform {

bool FloorPlane::Raycast(Vec3 origin, Vec3 direction, Vec3& hit) const
{
    if (!(std::fabs(direction.y) > 1e-6f)) {
        return false;
    }
    const float t = (Height - origin.y) / direction.y;
    if (!(t > 0.0f)) {
        return false;
    }
    const Vec3 point = origin + direction * t;
    // Centre.y and Extent.y run along world z. An extent of 6 reaches 3 either side, edges
    // included.
    if (std::fabs(point.x - Centre.x) > Extent.x / 2.0f || std::fabs(point.z - Centre.y) > Extent.y / 2.0f) {
        return false;
    }
    hit = point;
    return true;
}

} // namespace Platform
