#pragma once

#include "Platform/AR/CameraConfiguration.h"
#include "Platform/AR/CameraFrameEventArgs.h"
#include "Platform/AR/CameraIntrinsics.h"
#include "Platform/AR/CpuImage.h"
#include "Platform/Core/Event.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

class ARCamera;

// The AR camera as the app sees it: frames, intrinsics, the latest image for the CPU and the
// camera's configurations. Main thread only.
class IARCameraManager {
public:
    virtual ~IARCameraManager() = default;

    // Raised once per camera frame while the camera is on.
    Event<const CameraFrameEventArgs&> OnFrameReceived;

    // The camera is on until switched off; while off it delivers no frames and its subsystem does
    // not run.
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;

    // The scene camera the platform moves; none when there is none (or it is gone).
    virtual std::shared_ptr<ARCamera> Camera() const = 0;
    // False when the platform cannot give the intrinsics now.
    virtual bool TryGetIntrinsics(CameraIntrinsics& intrinsics) const = 0;
    // False, with `image` left empty, when no image can be had now.
    virtual bool TryAcquireLatestCpuImage(CpuImage& image) = 0;

    // Whether the platform has a camera subsystem at all, and whether it runs.
    virtual bool HasSubsystem() const = 0;
    virtual bool IsSubsystemRunning() const = 0;

    // None when the platform cannot list them now.
    virtual std::optional<std::vector<CameraConfiguration>> TryGetConfigurations() const = 0;
    virtual std::optional<CameraConfiguration> CurrentConfiguration() const = 0;
    // False with the platform's message when it refuses the configuration; the current one stays.
    virtual bool TrySetCurrentConfiguration(const CameraConfiguration& configuration, std::string& error) = 0;

protected:
    IARCameraManager() = default;
};

} // namespace Platform
