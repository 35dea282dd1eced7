#pragma once

#include "Platform/Core/Pose.h"
#include "Platform/Simulator/Site.h"

namespace Platform {
class PlaqueLibrary;
}

namespace Kelvarra {

// The plaque trail both visits walk: the three stories' plaques side by side on one wall along
// z = 2, facing back along -z, over a floor wide enough to place an object before any of them.
class Trail {
public:
    // Where a visitor holds the phone, metres above the floor.
    static constexpr float EyeHeight = 1.5f;
    static constexpr float WallZ = 2.0f;
    static constexpr float PlaqueSpacing = 3.0f;

    static Platform::Site Site(const Platform::PlaqueLibrary& plaques);
    // Where a walk by hand starts: before the middle plaque, a few steps back, facing the wall.
    static Platform::Pose Start();

    Trail() = delete;
};

} // namespace Kelvarra
