#pragma once

#include "Platform/UI/Rect.h"
#include "Platform/UI/Vector2.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Platform::UI {

// A mapping of an element's own pixels to another element's (or the panel's): a scale per axis
// and an offset, as translation and scale are the only transforms elements have.
struct Affine {
    double ScaleX { 1 };
    double ScaleY { 1 };
    double OffsetX { 0 };
    double OffsetY { 0 };

    Affine Translated(double dx, double dy) const { return { ScaleX, ScaleY, OffsetX + ScaleX * dx, OffsetY + ScaleY * dy }; }
    Affine Scaled(double kx, double ky) const { return { ScaleX * kx, ScaleY * ky, OffsetX, OffsetY }; }
    // Scales about a point of the element's own pixels, as a transform origin at that point does.
    Affine ScaledAbout(double kx, double ky, double cx, double cy) const { return Translated(cx, cy).Scaled(kx, ky).Translated(-cx, -cy); }
    // This mapping after `inner`: inner's pixels to this one's target.
    Affine Then(const Affine& inner) const
    {
        return { ScaleX * inner.ScaleX, ScaleY * inner.ScaleY, OffsetX + ScaleX * inner.OffsetX, OffsetY + ScaleY * inner.OffsetY };
    }

    Vector2 Map(Vector2 point) const { return { static_cast<float>(OffsetX + ScaleX * point.X), static_cast<float>(OffsetY + ScaleY * point.Y) }; }
    // The own pixel that lands on a target point; none when a zero scale folds the element flat.
    std::optional<Vector2> Unmap(Vector2 point) const
    {
        if (ScaleX == 0 || ScaleY == 0 || !std::isfinite(ScaleX) || !std::isfinite(ScaleY)) {
            return std::nullopt;
        }
        return Vector2 { static_cast<float>((point.X - OffsetX) / ScaleX), static_cast<float>((point.Y - OffsetY) / ScaleY) };
    }
    // The target rectangle covered by a rectangle of the element's own pixels.
    Rect Map(const Rect& rect) const
    {
        const double x0 = OffsetX + ScaleX * rect.X;
        const double x1 = OffsetX + ScaleX * (rect.X + rect.Width);
        const double y0 = OffsetY + ScaleY * rect.Y;
        const double y1 = OffsetY + ScaleY * (rect.Y + rect.Height);
        return { static_cast<float>(std::min(x0, x1)), static_cast<float>(std::min(y0, y1)), static_cast<float>(std::abs(x1 - x0)),
            static_cast<float>(std::abs(y1 - y0)) };
    }
};

// The overlap of two rectangles; empty (zero size) when they do not meet.
inline Rect Intersection(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.X, b.X);
    const float y0 = std::max(a.Y, b.Y);
    const float x1 = std::min(a.X + a.Width, b.X + b.Width);
    const float y1 = std::min(a.Y + a.Height, b.Y + b.Height);
    if (!(x1 > x0 && y1 > y0)) {
        return { x0, y0, 0, 0 };
    }
    return { x0, y0, x1 - x0, y1 - y0 };
}

inline bool IsEmpty(const Rect& rect) { return !(rect.Width > 0 && rect.Height > 0); }

} // namespace Platform::UI
