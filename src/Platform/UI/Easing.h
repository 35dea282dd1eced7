#pragma once

namespace Platform::UI {

enum class EasingMode { Linear, OutCubic, OutCirc };

// Eased progress of a linear progress p in [0, 1].
class Easing {
public:
    static float Apply(EasingMode mode, float p);
    // (p - 1)^3 + 1
    static float OutCubic(float p);
    // sqrt(1 - (p - 1)^2)
    static float OutCirc(float p);
};

} // namespace Platform::UI
