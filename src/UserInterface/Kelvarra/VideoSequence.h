#pragma once

#include "UserInterface/Kelvarra/VideoEntry.h"

#include <memory>

// The video of one tutorial page: an optional start clip played once, then a clip that loops.
struct VideoSequence {
    bool hasStartVideo { true };
    // Only used while hasStartVideo is set.
    std::shared_ptr<VideoEntry> StartVideoEntry;
    std::shared_ptr<VideoEntry> LoopVideoEntry;
};
