#pragma once

#include "Platform/Core/Vec2.h"

#include <string>

namespace Platform {

// One authored image of a reference-image library.
struct ReferenceImage {
    std::string Name;
    // Physical size in metres; meaningful only when SizeSpecified is set.
    Vec2 Size {};
    bool SizeSpecified { false };
};

} // namespace Platform
