/*
 * Fits the phone's screen into a window at one scale for both axes, then converts points between
 * the two. ScreenPixel and WindowPoint are inverse linear maps over the rectangle Of computes.
 * Neither clamps, so Contains has to tell a point on the screen from one in the margins.
 */
#include "Platform/Window/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace Platform {

ScreenFit ScreenFit::Of(int screenWidth, int screenHeight, int windowWidth, int windowHeight)
{
    ScreenFit fit;
    fit.ScreenWidth = screenWidth;
    fit.ScreenHeight = screenHeight;
    if (screenWidth <= 0 || screenHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) {
        return fit;
    }
    // The tighter axis decides: a 1000x2000 screen in an 800x1000 window gets min(0.8, 0.5) = 0.5
    // and shows at 500x1000, with X = 150 and Y = 0.
    const double scale = std::min(static_cast<double>(windowWidth) / screenWidth, static_cast<double>(windowHeight) / screenHeight);
    fit.Width = std::max(1, static_cast<int>(std::lround(screenWidth * scale)));
    fit.Height = std::max(1, static_cast<int>(std::lround(screenHeight * scale)));
    fit.X = (windowWidth - fit.Width) / 2;
    fit.Y = (windowHeight - fit.Height) / 2;
    return fit;
}

Vec2 ScreenFit::ScreenPixel(Vec2 windowPoint) const
{
    if (Width <= 0 || Height <= 0) {
        // Negative on both axes, so Contains rejects the point whatever the screen's size.
        return { -1.0f, -1.0f };
    }
    return { (windowPoint.x - static_cast<float>(X)) * static_cast<float>(ScreenWidth) / static_cast<float>(Width),
        (windowPoint.y - static_cast<float>(Y)) * static_cast<float>(ScreenHeight) / static_cast<float>(Height) };
}

Vec2 ScreenFit::WindowPoint(Vec2 screenPixel) const
{
    if (ScreenWidth <= 0 || ScreenHeight <= 0) {
        return {};
    }
    return { static_cast<float>(X) + screenPixel.x * static_cast<float>(Width) / static_cast<float>(ScreenWidth),
        static_cast<float>(Y) + screenPixel.y * static_cast<float>(Height) / static_cast<float>(ScreenHeight) };
}

bool ScreenFit::Contains(Vec2 screenPixel) const
{
    return screenPixel.x >= 0.0f && screenPixel.y >= 0.0f && screenPixel.x < static_cast<float>(ScreenWidth)
        && screenPixel.y < static_cast<float>(ScreenHeight);
}

} // namespace Platform
