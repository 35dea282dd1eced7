#pragma once

#include "Platform/UI/Rect.h"

#include <algorithm>

namespace Platform::UI {

// The four corner radii of a box, in its own pixels.
struct CornerRadii {
    double TopLeft { 0 };
    double TopRight { 0 };
    double BottomRight { 0 };
    double BottomLeft { 0 };

    bool Any() const { return TopLeft > 0 || TopRight > 0 || BottomRight > 0 || BottomLeft > 0; }
    CornerRadii Inset(double by) const
    {
        auto less = [by](double r) { return std::max(0.0, r - by); };
        return { less(TopLeft), less(TopRight), less(BottomRight), less(BottomLeft) };
    }
    // Radii that do not fit the box shrink together, as in CSS; a radius as large as the box makes a pill.
    CornerRadii FittedTo(const Rect& box) const
    {
        double factor = 1.0;
        auto fit = [&factor](double side, double a, double b) {
            if (a + b > side && a + b > 0) {
                factor = std::min(factor, std::max(0.0, side) / (a + b));
            }
        };
        fit(box.Width, TopLeft, TopRight);
        fit(box.Width, BottomLeft, BottomRight);
        fit(box.Height, TopLeft, BottomLeft);
        fit(box.Height, TopRight, BottomRight);
        return { TopLeft * factor, TopRight * factor, BottomRight * factor, BottomLeft * factor };
    }
    // Whether the box with these corners (fitted to it) holds a point; edges as Rect::Contains.
    bool Contains(const Rect& box, float x, float y) const
    {
        if (!box.Contains(x, y)) {
            return false;
        }
        const CornerRadii fitted = FittedTo(box);
        const double left = box.X;
        const double top = box.Y;
        const double right = static_cast<double>(box.X) + box.Width;
        const double bottom = static_cast<double>(box.Y) + box.Height;
        // Outside the quarter circle of the corner the point lies in, if any.
        auto inside = [x, y](double cx, double cy, double r, bool beyondX, bool beyondY) {
            if (!(r > 0) || !beyondX || !beyondY) {
                return true;
            }
            const double dx = x - cx;
            const double dy = y - cy;
            return dx * dx + dy * dy <= r * r;
        };
        return inside(left + fitted.TopLeft, top + fitted.TopLeft, fitted.TopLeft, x < left + fitted.TopLeft, y < top + fitted.TopLeft)
            && inside(right - fitted.TopRight, top + fitted.TopRight, fitted.TopRight, x > right - fitted.TopRight, y < top + fitted.TopRight)
            && inside(right - fitted.BottomRight, bottom - fitted.BottomRight, fitted.BottomRight, x > right - fitted.BottomRight,
                y > bottom - fitted.BottomRight)
            && inside(left + fitted.BottomLeft, bottom - fitted.BottomLeft, fitted.BottomLeft, x < left + fitted.BottomLeft, y > bottom - fitted.BottomLeft);
    }
};

} // namespace Platform::UI
