#pragma once

#include "Platform/Core/Pose.h"
#include "Platform/Core/Vec2.h"
#include "Platform/Core/Vec3.h"
#include "Platform/Simulator/PlaqueFace.h"

#include <memory>
#include <optional>
#include <string>

namespace Platform {

// One plaque of a site. Its local frame is the one the image tracking reports: +X to the plaque's
// right, +Z to its top, +Y its normal out of the face towards the viewer; the face is centred on it.
struct SitePlaque {
    // The reference image it is: a story's identifying name.
    std::string Name;
    std::shared_ptr<const PlaqueFace> Face;
    // Width and height in metres.
    Vec2 Size { 0.6f, 0.4f };
    Platform::Pose Pose {};
    // When set, the tracking reports the plaque as this reference image instead: a tracker that is wrong.
    std::optional<std::string> TrackedAs;

    const std::string& ReportedName() const { return TrackedAs ? *TrackedAs : Name; }

    // The pose of a plaque centred on `centre` whose face looks along `normal`, its top as close to
    // straight up as the normal allows.
    static Platform::Pose Facing(Vec3 centre, Vec3 normal);
};

} // namespace Platform
