#pragma once

#include "Platform/Simulator/FloorPlane.h"
#include "Platform/Simulator/SitePlaque.h"

#include <string_view>
#include <vector>

namespace Platform {

// The place the simulated device looks at: plaques on their walls and the floor under them.
struct Site {
    std::vector<SitePlaque> Plaques;
    FloorPlane Floor {};

    // The first plaque of that name; none when there is none.
    SitePlaque* Find(std::string_view name);
    const SitePlaque* Find(std::string_view name) const;
};

} // namespace Platform
