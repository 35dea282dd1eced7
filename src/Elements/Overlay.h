#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/Length.h"
#include "Platform/UI/Rect.h"

// Fills its whole box with one colour except for a rectangular hole with rounded corners, placed
// by lengths relative to the element's own size. It takes no pointer events: touches reach the
// elements behind it. Layout tag "Overlay", attributes "hole-rect-x", "hole-rect-y",
// "hole-rect-width", "hole-rect-height", "hole-rect-bottom", "hole-rect-aspect-ratio", "color"
// and "corner-radius".
class Overlay : public Platform::UI::Element {
public:
    // Where the hole is. Percentages are of the element's width (X, Width) or height (the rest).
    struct HoleRectConfig {
        Platform::UI::Length X {};
        Platform::UI::Length Y {};
        Platform::UI::Length Width {};
        Platform::UI::Length Height {};
        // From the element's bottom edge to the hole's bottom edge; auto leaves the hole at Y.
        Platform::UI::Length Bottom {};
        // Width divided by height; 0 or less means none.
        float AspectRatio { 0 };
    };

    // Registers the layout tag with the element factory.
    static void Register();

    // Every setter stores the value and asks for a repaint.
    Platform::UI::Length HoleRectX() const { return _holeRectConfig.X; }
    void SetHoleRectX(Platform::UI::Length value);
    Platform::UI::Length HoleRectY() const { return _holeRectConfig.Y; }
    void SetHoleRectY(Platform::UI::Length value);
    Platform::UI::Length HoleRectWidth() const { return _holeRectConfig.Width; }
    void SetHoleRectWidth(Platform::UI::Length value);
    Platform::UI::Length HoleRectHeight() const { return _holeRectConfig.Height; }
    void SetHoleRectHeight(Platform::UI::Length value);
    Platform::UI::Length HoleRectBottom() const { return _holeRectConfig.Bottom; }
    void SetHoleRectBottom(Platform::UI::Length value);
    float HoleRectAspectRatio() const { return _holeRectConfig.AspectRatio; }
    void SetHoleRectAspectRatio(float value);
    Platform::UI::Color Color() const { return _color; }
    void SetColor(Platform::UI::Color value);
    // A share of the hole's shorter side. A negative value is ignored (the repaint is still asked for).
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float value);

protected:
    friend class Platform::UI::Element;
    Overlay();

private:
    static float ResolveLengthValue(Platform::UI::Length length, float referenceSize);
    Platform::UI::Rect ResolveHoleRect() const;
    void GenerateVisualContent(Platform::UI::PaintContext& context);

    HoleRectConfig _holeRectConfig;
    Platform::UI::Color _color { 0, 0, 0, 0 };
    float _cornerRadius { 0.05f };
};
