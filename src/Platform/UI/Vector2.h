#pragma once

namespace Platform::UI {

// A point or size in panel pixels; y grows downward.
struct Vector2 {
    float X { 0 };
    float Y { 0 };

    friend bool operator==(const Vector2&, const Vector2&) = default;
};

} // namespace Platform::UI
