/*
 * Serves the app's camera queries from values set by hand and forwards published frames to the
 * OnFrameReceived listeners. The enabled flag gates both frames and CPU images, but intrinsics and
 * configurations are answered even while the camera is off. Every image handed out shares one
 * open-image counter with the manager.
 */
#include "Platform/AR/MemoryARCameraManager.h"

#include "Platform/AR/ARSession.h"
#include "Platform/Core/Format.h"

#include <algorithm>

namespace Platform {

bool MemoryARCameraManager::TryGetIntrinsics(CameraIntrinsics& intrinsics) const
{
    if (!_intrinsics) {
        return false;
    }
    intrinsics = *_intrinsics;
    return true;
}

bool MemoryARCameraManager::TryAcquireLatestCpuImage(CpuImage& image)
{
    // Releasing the caller's old image first leaves the handle empty on failure and stops that
    // image counting as open.
    image.Dispose();
    // A camera that is off, or in a session that is off, has no image to give.
    if (!_latestImage || !_enabled || !ARSession::Enabled()) {
        return false;
    }
    image = CpuImage(_latestImage, _openImages);
    // Counts successful acquisitions only and never falls, unlike the open-image count.
    ++_acquired;
    return true;
}

bool MemoryARCameraManager::PublishFrame(const CameraFrameEventArgs& frame)
{
    if (!_enabled) {
        return false;
    }
    OnFrameReceived.Raise(frame);
    return true;
}

void MemoryARCameraManager::SetSubsystem(bool exists, bool running)
{
    _hasSubsystem = exists;
    _subsystemRunning = running;
}

void MemoryARCameraManager::SetConfigurations(std::optional<std::vector<CameraConfiguration>> configurations)
{
    _configurations = std::move(configurations);
}

bool MemoryARCameraManager::TrySetCurrentConfiguration(const CameraConfiguration& configuration, std::string& error)
{
    // A set refusal wins even over a listed configuration.
    if (_refusal) {
        error = *_refusal;
        return false;
    }
    // An absent list offers nothing, just like an empty one.
    const bool listed = _configurations && std::find(_configurations->begin(), _configurations->end(), configuration) != _configurations->end();
    if (!listed) {
        error = Format("The camera does not offer the configuration {0}x{1}.", configuration.Width, configuration.Height);
        return false;
    }
    _current = configuration;
    return true;
}

} // namespace Platform
