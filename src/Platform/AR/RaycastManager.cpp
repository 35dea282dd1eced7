#include "Platform/AR/RaycastManager.h"

#include "Platform/AR/ARCamera.h"
#include "Platform/AR/ARSession.h"
#include "Platform/AR/IARCameraManager.h"
#include "Platform/AR/Plane.h"
#include "Platform/AR/PlaneManager.h"
#include "Platform/Services/Screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Platform {

namespace {

// A ray that runs this close to parallel with a plane meets it nowhere useful.
constexpr float ParallelEpsilon = 1e-6f;

} // namespace

RaycastManager::RaycastManager(std::shared_ptr<PlaneManager> planes, std::shared_ptr<IARCameraManager> cameraManager)
    : _planes(std::move(planes))
    , _cameraManager(std::move(cameraManager))
{
}

bool RaycastManager::Raycast(Vec2 screenPoint, std::vector<RaycastHit>& hits) const
{
    hits.clear();
    // A session that does not run, or runs without its camera, tracks nothing to cast against.
    if (!ARSession::Enabled() || !_cameraManager || !_cameraManager->Enabled()) {
        return false;
    }
    const auto camera = _cameraManager->Camera();
    if (!camera || !_planes || Screen::Width() <= 0 || Screen::Height() <= 0) {
        return false;
    }
    const auto inverseProjection = camera->ProjectionMatrix.Inverse();
    if (!inverseProjection) {
        return false;
    }
    // The screen point on the far clip plane, in camera space; the ray runs from the camera through it.
    const float ndcX = screenPoint.x / static_cast<float>(Screen::Width()) * 2.0f - 1.0f;
    const float ndcY = screenPoint.y / static_cast<float>(Screen::Height()) * 2.0f - 1.0f;
    const Vec3 local = inverseProjection->MultiplyPoint({ ndcX, ndcY, 1.0f });
    const Vec3 direction = (camera->Pose.Rotation * local).Normalized();
    const Vec3 origin = camera->Pose.Position;
    if (direction == Vec3::Zero()) {
        return false;
    }

    for (const auto& plane : _planes->Trackables()) {
        const Pose pose = plane->Pose();
        const Vec3 normal = pose.Up();
        const float facing = Vec3::Dot(normal, direction);
        if (std::fabs(facing) < ParallelEpsilon) {
            continue;
        }
        const float distance = Vec3::Dot(pose.Position - origin, normal) / facing;
        if (!(distance > 0.0f) || !std::isfinite(distance)) {
            continue;
        }
        const Vec3 point = origin + direction * distance;
        const Vec3 onPlane = pose.WorldToLocal().MultiplyPoint3x4(point);
        if (!plane->ContainsLocal({ onPlane.x, onPlane.z })) {
            continue;
        }
        hits.push_back(RaycastHit { Pose { point, pose.Rotation }, distance, plane });
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.Distance < b.Distance; });
    return !hits.empty();
}

} // namespace Platform
