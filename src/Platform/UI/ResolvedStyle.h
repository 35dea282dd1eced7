#pragma once

#include "Platform/UI/Vector3.h"

namespace Platform::UI {

// Computed values of an element: sizes from the last layout pass, the rest from its inline style
// with percentages in pixels.
struct ResolvedStyle {
    float Width { 0 };
    float Height { 0 };
    float Opacity { 1 };
    float MarginLeft { 0 };
    float MarginTop { 0 };
    float MarginRight { 0 };
    float MarginBottom { 0 };
    Vector3 Translate;
    Vector3 Scale { 1, 1, 1 };
};

} // namespace Platform::UI
