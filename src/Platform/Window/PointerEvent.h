#pragma once

#include "Platform/Core/Vec2.h"

namespace Platform {

// A finger on the UI, in the phone screen's pixels (top-left origin, y down).
struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind What { Kind::Down };
    Vec2 Pixel {};

    friend bool operator==(const PointerEvent&, const PointerEvent&) = default;
};

} // namespace Platform
