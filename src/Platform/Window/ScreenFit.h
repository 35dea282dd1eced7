#pragma once

#include "Platform/Core/Vec2.h"

namespace Platform {

// Where the phone's screen lies in a window: the largest rectangle of the screen's aspect that fits,
// centred, in window pixels.
struct ScreenFit {
    int X { 0 };
    int Y { 0 };
    int Width { 0 };
    int Height { 0 };
    // The phone's screen size in its own pixels.
    int ScreenWidth { 0 };
    int ScreenHeight { 0 };

    static ScreenFit Of(int screenWidth, int screenHeight, int windowWidth, int windowHeight);

    // A window point in the screen's pixels (top-left origin, y down); outside the screen when the
    // point is in the margins.
    Vec2 ScreenPixel(Vec2 windowPoint) const;
    // The other way round, for the middle of a screen pixel.
    Vec2 WindowPoint(Vec2 screenPixel) const;
    bool Contains(Vec2 screenPixel) const;
};

} // namespace Platform
