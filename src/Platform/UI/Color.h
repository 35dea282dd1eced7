#pragma once

namespace Platform::UI {

// Straight (not premultiplied) colour, each channel 0 to 1.
struct Color {
    float R { 0 };
    float G { 0 };
    float B { 0 };
    float A { 0 };

    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace Platform::UI
