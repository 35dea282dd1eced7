/*
 * Paints a box over the whole element and leaves a rounded hole in it. Layout attributes and
 * setters fill the hole's configuration, the colour and the corner radius, and ask for a repaint.
 * On each paint ResolveHoleRect turns the configured lengths into pixels, and
 * GenerateVisualContent draws box and hole as one path. The resolved rectangle is not kept, so a
 * paint uses the layout size of that moment.
 */
#include "Elements/Overlay.h"

#include "Platform/UI/ElementFactory.h"
#include "Platform/UI/IPainter.h"
#include "Platform/UI/PaintContext.h"

using Platform::UI::Length;
using Platform::UI::Vector2;

void Overlay::Register()
{
    Platform::UI::ElementFactory::Register("Overlay", [](const Platform::UI::LayoutAttributes& attributes) -> std::shared_ptr<Element> {
        auto overlay = Element::Create<Overlay>();
        // An attribute without a value skips its setter, so the member's default stays.
        if (const auto value = attributes.GetLength("hole-rect-x")) {
            overlay->SetHoleRectX(*value);
        }
        if (const auto value = attributes.GetLength("hole-rect-y")) {
            overlay->SetHoleRectY(*value);
        }
        if (const auto value = attributes.GetLength("hole-rect-width")) {
            overlay->SetHoleRectWidth(*value);
        }
        if (const auto value = attributes.GetLength("hole-rect-height")) {
            overlay->SetHoleRectHeight(*value);
        }
        if (const auto value = attributes.GetLength("hole-rect-bottom")) {
            overlay->SetHoleRectBottom(*value);
        }
        if (const auto value = attributes.GetFloat("hole-rect-aspect-ratio")) {
            overlay->SetHoleRectAspectRatio(*value);
        }
        if (const auto value = attributes.GetColor("color")) {
            overlay->SetColor(*value);
        }
        if (const auto value = attributes.GetFloat("corner-radius")) {
            overlay->SetCornerRadius(*value);
        }
        return overlay;
    });
}

Overlay::Overlay()
{
    Style().FlexGrow = 1.0f;
    SetPickingMode(Platform::UI::PickingMode::Ignore);
    OnGenerateVisualContent.Subscribe([this](Platform::UI::PaintContext& context) { GenerateVisualContent(context); });
}

void Overlay::SetHoleRectX(Length value)
{
    _holeRectConfig.X = value;
    MarkDirtyRepaint();
}

void Overlay::SetHoleRectY(Length value)
{
    _holeRectConfig.Y = value;
    MarkDirtyRepaint();
}

void Overlay::SetHoleRectWidth(Length value)
{
    _holeRectConfig.Width = value;
    MarkDirtyRepaint();
}

void Overlay::SetHoleRectHeight(Length value)
{
    _holeRectConfig.Height = value;
    MarkDirtyRepaint();
}

void Overlay::SetHoleRectBottom(Length value)
{
    _holeRectConfig.Bottom = value;
    MarkDirtyRepaint();
}

void Overlay::SetHoleRectAspectRatio(float value)
{
    _holeRectConfig.AspectRatio = value;
    MarkDirtyRepaint();
}

void Overlay::SetColor(Platform::UI::Color value)
{
    _color = value;
    MarkDirtyRepaint();
}

void Overlay::SetCornerRadius(float value)
{
    // The comparison is false for NaN too, so a NaN leaves the stored radius as it was.
    if (value >= 0.0f) {
        _cornerRadius = value;
    }
    MarkDirtyRepaint();
}

// Gives a length in pixels, with -1 standing for auto. A percentage is taken of the reference
// size: 25 percent of 400 gives 100. ResolveHoleRect tells a given height or bottom from an unset
// one by its sign, so a negative length there counts as unset.
float Overlay::ResolveLengthValue(Length length, float referenceSize)
{
    switch (length.Unit) {
    case Platform::UI::LengthUnit::Auto:
        return -1.0f;
    case Platform::UI::LengthUnit::Percent:
        return length.Value * referenceSize / 100.0f;
    case Platform::UI::LengthUnit::Pixel:
        break;
    }
    return length.Value;
}

// Works in a fixed order: the width first, since the height may come from it, then the height,
// then y, since placing by the bottom edge needs the final height. In an element of 400 by 800
// with auto width, ratio 2 and a bottom of 100, the width is 320, the height 160 and y 800 - 100 -
// 160 = 540.
Platform::UI::Rect Overlay::ResolveHoleRect() const
{
    const float fullWidth = LayoutRect().Width;
    const float fullHeight = LayoutRect().Height;
    const float aspectRatio = _holeRectConfig.AspectRatio;
    const float x = ResolveLengthValue(_holeRectConfig.X, fullWidth);
    float y = ResolveLengthValue(_holeRectConfig.Y, fullHeight);
    float w = ResolveLengthValue(_holeRectConfig.Width, fullWidth);
    const float h = ResolveLengthValue(_holeRectConfig.Height, fullHeight);
    const float b = ResolveLengthValue(_holeRectConfig.Bottom, fullHeight);

    if (w < 0.0f && aspectRatio > 0.0f) {
        w = 0.8f * fullWidth;
    }
    float holeHeight = 0.0f;
    // The ratio wins over a configured height: a width of 300 with ratio 1.5 gives 200 whatever
    // Height says.
    if (aspectRatio > 0.0f && w > 0.0f) {
        holeHeight = w / aspectRatio;
    } else if (h >= 0.0f) {
        // A height of 0 counts as given and is used as it stands.
        holeHeight = h;
    } else if (w > 0.0f) {
        // With a width but neither ratio nor height, the hole is a square.
        holeHeight = w;
    } else {
        holeHeight = 0.8f * fullHeight;
    }
    if (b >= 0.0f) {
        // A given bottom replaces the configured Y.
        y = fullHeight - b - holeHeight;
    }
    return { x, y, w, holeHeight };
}

void Overlay::GenerateVisualContent(Platform::UI::PaintContext& context)
{
    const Platform::UI::Rect hole = ResolveHoleRect();
    const float fullWidth = LayoutRect().Width;
    const float fullHeight = LayoutRect().Height;
    Platform::UI::IPainter& painter = context.Painter();

    painter.SetFillColor(_color);
    painter.BeginPath();
    painter.MoveTo({ 0, 0 });
    painter.LineTo({ fullWidth, 0 });
    painter.LineTo({ fullWidth, fullHeight });
    painter.LineTo({ 0, fullHeight });
    painter.ClosePath();

    const float x = hole.X;
    const float y = hole.Y;
    const float w = hole.Width;
    const float h = hole.Height;
    const float shorter = w < h ? w : h;
    // The default share of 0.05 on a hole of 300 by 200 gives a radius of 10.
    const float wanted = _cornerRadius * shorter;
    // At half the shorter side neighbouring corners meet, and a larger radius would make the
    // outlines cross. Shares above 0.5 therefore draw the same as 0.5.
    const float r = wanted < 0.0f ? 0.0f : wanted > shorter / 2.0f ? shorter / 2.0f : wanted;
    // The control-point distance that makes a cubic Bezier a quarter circle.
    const float k = r * 0.5522847f;
    const float right = x + w;
    const float bottom = y + h;

    // Clockwise on screen, the same way as the outer path: the even-odd rule leaves it empty.
    painter.MoveTo({ x + r, y });
    painter.LineTo({ right - r, y });
    // Each corner runs between two points one radius away from it, with the control points moved k
    // towards it. For a radius of 10, k is about 5.5, so they lie about 4.5 short of the corner.
    painter.BezierCurveTo({ right - r + k, y }, { right, y + r - k }, { right, y + r });
    painter.LineTo({ right, bottom - r });
    painter.BezierCurveTo({ right, bottom - r + k }, { right - r + k, bottom }, { right - r, bottom });
    painter.LineTo({ x + r, bottom });
    painter.BezierCurveTo({ x + r - k, bottom }, { x, bottom - r + k }, { x, bottom - r });
    painter.LineTo({ x, y + r });
    painter.BezierCurveTo({ x, y + r - k }, { x + r - k, y }, { x + r, y });
    painter.ClosePath();
    // Both outlines must be in the path before this single fill. A point in the hole is enclosed
    // twice, an even count, and stays clear; a non-zero rule would add up the two equal directions
    // and paint over it.
    painter.Fill(Platform::UI::FillRule::EvenOdd);
}
