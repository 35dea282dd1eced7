#pragma once

#include "Platform/Core/Vec2.h"

namespace Platform {

// What the touch screen reports in one frame, in screen points (pixels from the bottom-left, y up).
struct TouchFrame {
    // A tap ended in this frame, at TapPosition.
    bool TapPerformed { false };
    Vec2 TapPosition {};
    // The first and second finger while they are held.
    bool Touch0Held { false };
    Vec2 Touch0 {};
    bool Touch1Held { false };
    Vec2 Touch1 {};
    // The first finger's movement since the last frame, while a drag runs and in the frame it ends.
    bool Dragging { false };
    Vec2 DragDelta {};
};

} // namespace Platform
