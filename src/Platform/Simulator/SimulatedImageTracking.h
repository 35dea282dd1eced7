#pragma once

#include "Platform/AR/CameraIntrinsics.h"
#include "Platform/AR/TrackedImage.h"
#include "Platform/Core/Pose.h"

#include <memory>
#include <vector>

namespace Platform {

class MemoryARTrackedImageManager;
class SimulatedCamera;
struct Site;
struct SitePlaque;

// The image tracking of the simulated device. A plaque is in view when all of it lies in front of
// the camera, its face turned to it, and its centre inside the image. A plaque in view for the
// first time is added; every frame a known plaque is updated, tracking while in view and no steeper
// than MaxTrackingAngleDeg and limited otherwise; one out of view for LostSeconds is removed. Only
// plaques whose reported name is in the tracking's reference library are found, with that
// library's image. Main thread only.
class SimulatedImageTracking {
public:
    // The view angle (between the plaque's normal and the direction to the camera) beyond which the
    // tracking is only limited.
    float MaxTrackingAngleDeg { 75.0f };
    // How long a plaque out of view stays reported, seconds.
    double LostSeconds { 1.0 };

    // Publishes one change report to the manager, when there is anything to report and the manager
    // is enabled. A manager restarted since the last update has lost its images: they are found afresh.
    void Update(const Site& site, const SimulatedCamera& camera, const CameraIntrinsics& intrinsics, const Pose& cameraPose,
        double time, MemoryARTrackedImageManager& manager);

    // Whether the plaque is in view of a camera at that pose.
    static bool InView(const SitePlaque& plaque, const SimulatedCamera& camera, const CameraIntrinsics& intrinsics, const Pose& cameraPose);
    // The angle the capture measures: between the plaque's normal and the direction to the camera, degrees.
    static float ViewAngle(const SitePlaque& plaque, const Pose& cameraPose);

private:
    struct Known {
        const SitePlaque* Plaque { nullptr };
        std::shared_ptr<TrackedImage> Image;
        double LastSeen { 0.0 };
    };

    std::vector<Known> _known;
};

} // namespace Platform
