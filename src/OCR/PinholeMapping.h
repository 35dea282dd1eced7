#pragma once

#include "Platform/Core/Vec2.h"

namespace KelvarraAR {

// Camera intrinsics plus the image axes that follow the view's right and up directions.
struct PinholeMapping {
    float fx { 0.0f };
    float fy { 0.0f };
    float cx { 0.0f };
    float cy { 0.0f };
    Platform::Vec2 screenRight {};
    Platform::Vec2 screenUp {};
};

} // namespace KelvarraAR
