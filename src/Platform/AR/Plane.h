#pragma once

#include "Platform/Core/Pose.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/Vec2.h"

#include <vector>

namespace Platform {

// A surface the AR platform has detected, on a scene object of its own: shown while that object
// is active. Its local frame is its object's transform: +X and +Z span the surface, +Y is its
// normal. The platform (or a test) moves it; main thread only.
class Plane final : public SceneObject {
public:
    // The pose of its scene object; the identity once that object is gone.
    Platform::Pose Pose() const;

    // The extent along local X and Z, metres.
    Vec2 Size {};
    // The polygon of the detected surface in local (x, z) coordinates, in order around it; empty
    // means the whole rectangle of Size, centred on the origin.
    std::vector<Vec2> Boundary;

    // Whether a local (x, z) point lies within the polygon (on its edge counts as within).
    bool ContainsLocal(Vec2 point) const;

private:
    friend class Platform::GameObject;
    Plane() = default;
};

} // namespace Platform
