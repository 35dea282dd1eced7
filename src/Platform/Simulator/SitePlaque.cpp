#include "Platform/Simulator/SitePlaque.h"

namespace Platform {

Pose SitePlaque::Facing(Vec3 centre, Vec3 normal)
{
    const Vec3 n = normal.Normalized();
    Vec3 top = Vec3::Up() - n * Vec3::Dot(Vec3::Up(), n);
    if (top.LengthSquared() < 1e-8f) {
        // A plaque on the floor or the ceiling: its top points along world +Z.
        top = Vec3::Forward();
    }
    // Local +Z is the top and local +Y the normal.
    return { centre, Quat::LookRotation(top.Normalized(), n) };
}

} // namespace Platform
