#pragma once

namespace Platform::UI {

enum class LengthUnit { Pixel, Percent, Auto };

// A style length: pixels, a percentage of a reference size, or the keyword auto.
struct Length {
    float Value { 0 };
    LengthUnit Unit { LengthUnit::Pixel };

    static constexpr Length Px(float value) { return { value, LengthUnit::Pixel }; }
    static constexpr Length Percent(float value) { return { value, LengthUnit::Percent }; }
    static constexpr Length Auto() { return { 0, LengthUnit::Auto }; }

    bool IsAuto() const { return Unit == LengthUnit::Auto; }
    // Pixels for a pixel length, the share of the reference for a percentage, the fallback for auto.
    float Resolve(float reference, float autoValue = 0) const
    {
        switch (Unit) {
        case LengthUnit::Pixel:
            return Value;
        case LengthUnit::Percent:
            return Value * reference / 100.0f;
        case LengthUnit::Auto:
            break;
        }
        return autoValue;
    }

    friend bool operator==(const Length&, const Length&) = default;
};

} // namespace Platform::UI
