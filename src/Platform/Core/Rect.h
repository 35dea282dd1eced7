#pragma once

namespace Platform {

// An axis-aligned rectangle: its minimum corner (x, y) and its size.
struct Rect {
    float x { 0.0f };
    float y { 0.0f };
    float width { 0.0f };
    float height { 0.0f };

    constexpr Rect() = default;
    constexpr Rect(float xMin, float yMin, float w, float h) : x(xMin), y(yMin), width(w), height(h) { }

    friend constexpr bool operator==(const Rect& a, const Rect& b) = default;
};

} // namespace Platform
