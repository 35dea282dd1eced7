#pragma once

#include "Platform/AR/IARCameraManager.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// A camera manager whose state is set by hand: tests fill it directly, and a device that renders
// frames drives it the same way.
class MemoryARCameraManager final : public IARCameraManager {
public:
    bool Enabled() const override { return _enabled; }
    void SetEnabled(bool enabled) override { _enabled = enabled; }
    std::shared_ptr<ARCamera> Camera() const override { return _camera; }
    bool TryGetIntrinsics(CameraIntrinsics& intrinsics) const override;
    bool TryAcquireLatestCpuImage(CpuImage& image) override;
    bool HasSubsystem() const override { return _hasSubsystem; }
    bool IsSubsystemRunning() const override { return _hasSubsystem && _subsystemRunning && _enabled; }
    std::optional<std::vector<CameraConfiguration>> TryGetConfigurations() const override { return _configurations; }
    std::optional<CameraConfiguration> CurrentConfiguration() const override { return _current; }
    // Refuses a configuration that is not listed, and any while a refusal is set.
    bool TrySetCurrentConfiguration(const CameraConfiguration& configuration, std::string& error) override;

    void SetCamera(std::shared_ptr<ARCamera> camera) { _camera = std::move(camera); }
    void SetIntrinsics(std::optional<CameraIntrinsics> intrinsics) { _intrinsics = intrinsics; }
    // The image that acquisitions hand out from now on, while the camera and the AR session are on;
    // none makes them fail.
    void SetLatestImage(std::shared_ptr<const CameraImageBuffer> image) { _latestImage = std::move(image); }
    void SetSubsystem(bool exists, bool running);
    void SetConfigurations(std::optional<std::vector<CameraConfiguration>> configurations);
    // Puts the camera in a configuration without the checks of a change the app asks for.
    void ForceCurrentConfiguration(std::optional<CameraConfiguration> configuration) { _current = configuration; }
    // While set, every change the app asks for is refused with this message.
    void SetRefusal(std::optional<std::string> message) { _refusal = std::move(message); }

    // Raises OnFrameReceived, as the platform does once per frame; false (nothing raised) while the
    // camera is off.
    bool PublishFrame(const CameraFrameEventArgs& frame);

    // Images handed out and not yet released.
    int OpenImageCount() const { return _openImages->load(); }
    int AcquiredImageCount() const { return _acquired; }

private:
    bool _enabled { true };
    std::shared_ptr<ARCamera> _camera;
    std::optional<CameraIntrinsics> _intrinsics;
    std::shared_ptr<const CameraImageBuffer> _latestImage;
    bool _hasSubsystem { true };
    bool _subsystemRunning { true };
    std::optional<std::vector<CameraConfiguration>> _configurations;
    std::optional<CameraConfiguration> _current;
    std::optional<std::string> _refusal;
    std::shared_ptr<std::atomic<int>> _openImages { std::make_shared<std::atomic<int>>(0) };
    int _acquired { 0 };
};

} // namespace Platform
