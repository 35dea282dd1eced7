/*
 * Creates a scene object for each reported plane and keeps the planes in the order found. A plane
 * whose object was destroyed elsewhere stays in the stored list but is filtered out of each
 * Trackables result. Disabling detection blocks additions only; removal still works.
 */
#include "Platform/AR/PlaneManager.h"

#include "Platform/AR/Plane.h"
#include "Platform/Core/GameObject.h"

#include <algorithm>

namespace Platform {

std::vector<std::shared_ptr<Plane>> PlaneManager::Trackables() const
{
    std::vector<std::shared_ptr<Plane>> live;
    for (const auto& plane : _planes) {
        if (!plane->IsDestroyed()) {
            live.push_back(plane);
        }
    }
    return live;
}

std::shared_ptr<Plane> PlaneManager::AddPlane(const Pose& pose, Vec2 size)
{
    if (!_enabled) {
        return nullptr;
    }
    const auto object = GameObject::Create("Plane");
    object->Transform().LocalPosition = pose.Position;
    object->Transform().LocalRotation = pose.Rotation;
    auto plane = object->AddComponent<Plane>();
    plane->Size = size;
    _planes.push_back(plane);
    return plane;
}

void PlaneManager::RemovePlane(const std::shared_ptr<Plane>& plane)
{
    // A plane that is not in the list, such as one removed before, is left untouched.
    const auto it = std::find(_planes.begin(), _planes.end(), plane);
    if (it == _planes.end()) {
        return;
    }
    _planes.erase(it);
    // The object may already be gone, in which case dropping the entry is enough.
    if (const auto holder = plane->Holder()) {
        holder->DestroyImmediate();
    }
}

} // namespace Platform
