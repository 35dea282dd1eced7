#pragma once

#include "Platform/Core/Pose.h"
#include "Platform/Simulator/CameraKeyframe.h"

#include <vector>

namespace Platform {

struct SitePlaque;

// A scripted camera path: poses at moments, the position interpolated linearly and the rotation
// spherically between them; before the first and after the last keyframe the camera holds still.
class CameraPath {
public:
    CameraPath() = default;
    // A camera that never moves.
    static CameraPath Still(const Pose& pose);

    // Keeps the keyframes in time order; one at the time of an existing keyframe replaces it.
    CameraPath& Add(double time, const Pose& pose);
    const std::vector<CameraKeyframe>& Keyframes() const { return _keyframes; }
    // The last keyframe's time (0 without keyframes).
    double Duration() const;

    // The pose at `time`; the identity at the origin for a path without keyframes.
    Pose Evaluate(double time) const;

    // A camera `distance` metres from the plaque's centre, looking at it, upright with the plaque.
    // `angleDegrees` turns the camera about the plaque's vertical axis away from its normal (positive:
    // towards the plaque's right), so it is the view angle the capture measures; `elevationDegrees`
    // raises it above the normal.
    static Pose LookAt(const SitePlaque& plaque, float distance, float angleDegrees = 0.0f, float elevationDegrees = 0.0f);

private:
    std::vector<CameraKeyframe> _keyframes;
};

} // namespace Platform
