#pragma once

#include "Platform/Core/Pose.h"
#include "Platform/Core/Vec2.h"

#include <memory>
#include <vector>

namespace Platform {

class Plane;

// The plane detection. While it is enabled the platform (or a test) reports the planes it finds;
// while it is disabled it finds none, and the planes found so far stay. Main thread only.
class PlaneManager {
public:
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

    // The planes detected so far whose objects still exist, in the order they were found.
    std::vector<std::shared_ptr<Plane>> Trackables() const;

    // Driving: a plane found at `pose` with the extent `size`, on a new active scene object. None
    // (nothing found) while detection is disabled.
    std::shared_ptr<Plane> AddPlane(const Pose& pose, Vec2 size);
    // The plane is lost: its object is destroyed now.
    void RemovePlane(const std::shared_ptr<Plane>& plane);

private:
    bool _enabled { true };
    std::vector<std::shared_ptr<Plane>> _planes;
};

} // namespace Platform
