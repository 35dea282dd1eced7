#pragma once

#include "Platform/AR/TrackedImage.h"

#include <memory>
#include <vector>

namespace Platform {

// One change report of the image tracking, in the order the platform found them.
struct TrackedImagesChangedEventArgs {
    std::vector<std::shared_ptr<TrackedImage>> Added;
    std::vector<std::shared_ptr<TrackedImage>> Updated;
    std::vector<std::shared_ptr<TrackedImage>> Removed;
};

} // namespace Platform
