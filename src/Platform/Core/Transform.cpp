#include "Platform/Core/Transform.h"

namespace Platform {

void Transform::Rotate(float degrees, Vec3 axis)
{
    // Normalised at every turn, so that many small turns do not drift off a unit rotation.
    LocalRotation = (Quat::AngleAxis(degrees, axis) * LocalRotation).Normalized();
}

} // namespace Platform
