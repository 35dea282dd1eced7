#pragma once

#include "AR/ARState.h"

namespace KelvarraAR {

// One AR mode. The story manager keeps at most one active: it disables the active mode before it
// enables the next, ticks the active one every frame, and reads State right after enabling.
class ISystem {
public:
    virtual ~ISystem() = default;

    virtual void EnableSystem() = 0;
    virtual void DisableSystem() = 0;
    virtual void TickSystem() = 0;
    // Fixed for each mode.
    virtual ARState State() const = 0;
};

} // namespace KelvarraAR
