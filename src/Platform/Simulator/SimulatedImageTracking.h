#pragma once

#include "Platform/AR/CameraIntrinsics.h"
#include "Platform/AR/ReferenceImage.h"
#include "Platform/AR/TrackedImage.h"
#include "Platform/Core/Pose.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

class MemoryARTrackedImageManager;
class SimulatedCamera;
struct Site;
struct SitePlaque;

// The image tracking of the simulated device, as strict as a phone's. A plaque is in view when all
// of it lies in front of the camera, its face turned to it, and its centre inside the image. It is
// found (added) only in a frame where it is in view, large enough, not too steep and not too
// blurred; once found it is updated every frame, tracking while it stays within the looser limits
// and limited otherwise; one out of view for LostSeconds is removed. Only plaques whose reported
// name is in the tracking's reference library are found, with that library's image, size and a
// pose that makes that image's rectangle cover the plaque seen. Main thread only.
//
// The limits follow the AR platforms' guidance (ARCore: an image must fill about a quarter of the
// camera frame to be detected at first, may then be tracked smaller, and is missed at steep angles
// or under motion blur). The platforms give no figures for angle and blur; ours are noted below.
class SimulatedImageTracking {
public:
    // Share of the frame a plaque must span to be found: its bounding box across the frame's width
    // or height, whichever it fills more.
    float DetectCoverage { 0.25f };
    // Share it may shrink to while tracked (about a third of the detection size).
    float TrackCoverage { 0.08f };
    // View angles (between the plaque's normal and the direction to the camera) up to which a
    // plaque is found, and beyond which a found one is only limited.
    float DetectAngleDeg { 70.0f };
    float MaxTrackingAngleDeg { 75.0f };
    // Blur (standard deviation, optics and motion together) up to which a plaque is found and a
    // found one tracked, in milliradians as RenderEffects measures it, so that a frame of any size
    // is judged alike: a pixel and a half of the 1280 px frame to be found, twice that to stay tracked.
    float DetectBlurMrad { 1.5f };
    float TrackBlurMrad { 3.0f };
    // Pose noise of every report: position per axis as a share of the distance to the camera,
    // rotation in degrees.
    float PositionNoise { 0.003f };
    float RotationNoiseDeg { 0.4f };
    // Chooses the pose noise; the same seed and frames repeat it.
    std::uint64_t Seed { 0 };
    // How long a plaque out of view stays reported, seconds.
    double LostSeconds { 1.0 };

    // Publishes one change report to the manager, when there is anything to report and the manager
    // is enabled. A manager restarted since the last update has lost its images: they are found
    // afresh. `blurMrad` is the frame's blur in milliradians.
    void Update(const Site& site, const SimulatedCamera& camera, const CameraIntrinsics& intrinsics, const Pose& cameraPose,
        double time, MemoryARTrackedImageManager& manager, float blurMrad = 0.0f);

    // Whether the plaque is in view of a camera at that pose.
    static bool InView(const SitePlaque& plaque, const SimulatedCamera& camera, const CameraIntrinsics& intrinsics, const Pose& cameraPose);
    // The angle the capture measures: between the plaque's normal and the direction to the camera, degrees.
    static float ViewAngle(const SitePlaque& plaque, const Pose& cameraPose);
    // The share of the frame the plaque spans (see DetectCoverage); 0 when a corner is behind the camera.
    static float Coverage(const SitePlaque& plaque, const SimulatedCamera& camera, const CameraIntrinsics& intrinsics, const Pose& cameraPose);
    // The pose a tracker that takes the plaque for `reference` reports: the plaque's plane scaled
    // about the camera until the reference's width fits it, so its rectangle projects where the plaque is.
    static Pose PoseAs(const SitePlaque& plaque, const ReferenceImage& reference, const Pose& cameraPose);

private:
    struct Known {
        const SitePlaque* Plaque { nullptr };
        std::shared_ptr<TrackedImage> Image;
        double LastSeen { 0.0 };
    };

    Pose Noisy(const Pose& pose, const Pose& cameraPose, std::uint64_t key) const;

    std::vector<Known> _known;
    std::uint64_t _updates { 0 };
};

} // namespace Platform
