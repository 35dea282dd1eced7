/*
 * Maps linear progress onto easing curves that start fast and slow down towards 1, with Apply
 * choosing the curve.
 */
#include "Platform/UI/Easing.h"

#include <algorithm>
#include <cmath>

namespace Platform::UI {

float Easing::OutCubic(float p)
{
    const float q = p - 1.0f;
    return q * q * q + 1.0f;
}

float Easing::OutCirc(float p)
{
    const float q = p - 1.0f;
    // Clamped because a negative root argument, as for p below 0, would give NaN.
    return std::sqrt(std::max(0.0f, 1.0f - q * q));
}

float Easing::Apply(EasingMode mode, float p)
{
    switch (mode) {
    case EasingMode::Linear:
        return p;
    case EasingMode::OutCubic:
        return OutCubic(p);
    case EasingMode::OutCirc:
        return OutCirc(p);
    }
    return p;
}

} // namespace Platform::UI
