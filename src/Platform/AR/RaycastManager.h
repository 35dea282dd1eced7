#pragma once

#include "Platform/AR/RaycastHit.h"
#include "Platform/Core/Vec2.h"

#include <memory>
#include <vector>

namespace Platform {

class IARCameraManager;
class PlaneManager;

// Ray casts from a screen point through the AR camera against the detected planes. Main thread only.
class RaycastManager {
public:
    RaycastManager(std::shared_ptr<PlaneManager> planes, std::shared_ptr<IARCameraManager> cameraManager);

    // `hits` becomes every plane the ray from the screen point (pixels of Screen, origin at the
    // bottom left, y up) meets in front of the camera within the plane's polygon (not its bounding
    // rectangle, nor its infinite extension), nearest first. False when there is none, or no camera,
    // and while the AR session or the camera is off.
    bool Raycast(Vec2 screenPoint, std::vector<RaycastHit>& hits) const;

private:
    std::shared_ptr<PlaneManager> _planes;
    std::shared_ptr<IARCameraManager> _cameraManager;
};

} // namespace Platform
