#include "Platform/AR/ARCamera.h"

#include "Platform/Core/Vec4.h"

namespace Platform {

Vec3 ARCamera::WorldToViewportPoint(Vec3 world) const
{
    const Vec3 local = WorldToCamera().MultiplyPoint3x4(world);
    const Vec4 clip = ProjectionMatrix * Vec4(local, 1.0f);
    // A point on the camera plane has no place on the view; its depth (0) tells callers so.
    if (clip.w == 0.0f) {
        return { 0.5f, 0.5f, local.z };
    }
    return { (clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f, local.z };
}

} // namespace Platform
