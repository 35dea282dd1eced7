/*
 * Finds the overlay camera on the first frame, then copies BaseCamera's projection onto it unless
 * either one is missing.
 */
#include "MatchARCamera.h"

#include "Platform/AR/ARCamera.h"
#include "Platform/Media/Camera.h"

void MatchARCamera::OnFirstFrame() { _overlayCamera = GetComponent<Platform::Camera>(); }

void MatchARCamera::OnAfterFrame()
{
    const auto overlay = _overlayCamera.lock();
    if (!BaseCamera || !overlay || overlay->IsDestroyed()) {
        return;
    }
    overlay->ProjectionMatrix = BaseCamera->ProjectionMatrix;
}
