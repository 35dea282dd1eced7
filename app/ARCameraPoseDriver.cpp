/*
 * Copies the AR camera's pose each frame onto the camera found on the first frame and held weakly;
 * if either is missing, nothing changes.
 */
#include "app/ARCameraPoseDriver.h"

#include "Platform/AR/ARCamera.h"
#include "Platform/Media/Camera.h"

namespace Kelvarra {

void ARCameraPoseDriver::OnFirstFrame() { _camera = GetComponent<Platform::Camera>(); }

void ARCameraPoseDriver::OnFrame()
{
    const auto camera = _camera.lock();
    if (!BaseCamera || !camera) {
        return;
    }
    camera->WorldPose = BaseCamera->Pose;
    if (CopyProjection) {
        camera->ProjectionMatrix = BaseCamera->ProjectionMatrix;
    }
}

} // namespace Kelvarra
