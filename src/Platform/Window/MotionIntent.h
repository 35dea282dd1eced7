#pragma once

#include "Platform/Core/Vec2.h"

namespace Platform {

// How the person at the window wants the phone to move: held keys as directions, each -1, 0 or 1,
// and the mouse's looking movement since the last frame.
struct MotionIntent {
    float Forward { 0.0f };
    float Right { 0.0f };
    float Up { 0.0f };
    // Turning right and tilting up.
    float Yaw { 0.0f };
    float Pitch { 0.0f };
    // Window pixels, x right, y down.
    Vec2 Look {};
    // Back to where the walk started.
    bool Reset { false };

    friend bool operator==(const MotionIntent&, const MotionIntent&) = default;
};

} // namespace Platform
