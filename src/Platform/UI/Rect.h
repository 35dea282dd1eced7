#pragma once

namespace Platform::UI {

// An axis-aligned rectangle in pixels; y grows downward.
struct Rect {
    float X { 0 };
    float Y { 0 };
    float Width { 0 };
    float Height { 0 };

    // Half-open, so neighbouring rectangles never both contain a point on their shared edge.
    bool Contains(float x, float y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace Platform::UI
