/*
 * Turns layout rectangles and styles into transforms, boxes and rounded corners. LocalTransform
 * maps an element into its parent, PanelTransform chains those maps up to the root, and PanelBox
 * sends the element's own box through the result. PaddingBox takes the borders off that own box,
 * and ContentBox takes the padding off what remains. The transforms read the element's resolved
 * style, while the boxes, radii and hit tests use the style the caller passes in.
 */
#include "Platform/UI/ElementGeometry.h"

#include "Platform/UI/Element.h"

#include <algorithm>

namespace Platform::UI {

// Looks at this one style only, so a caller covers a subtree by not descending once an element
// hides.
bool ElementGeometry::Hides(const InlineStyle& style) { return style.Display == DisplayStyle::None || style.Visibility == VisibilityStyle::Hidden; }

Affine ElementGeometry::LocalTransform(const Element& element)
{
    const Rect& rect = element.LayoutRect();
    const ResolvedStyle resolved = element.Resolved();
    Affine transform = Affine {}.Translated(rect.X + resolved.Translate.X, rect.Y + resolved.Translate.Y);
    if (resolved.Scale.X != 1.0f || resolved.Scale.Y != 1.0f) {
        // The pivot is half the size, in the element's own pixels. With a width of 100 and a scale
        // of 2, the left edge goes to -50 and the right to 150 before the translation.
        transform = transform.ScaledAbout(resolved.Scale.X, resolved.Scale.Y, rect.Width / 2.0, rect.Height / 2.0);
    }
    return transform;
}

Affine ElementGeometry::PanelTransform(const Element& element)
{
    Affine transform = LocalTransform(element);
    for (auto parent = element.Parent(); parent; parent = parent->Parent()) {
        // Each ancestor's transform goes outside what is gathered so far, so a point passes
        // through the nearest parent first and the root last. The order matters as soon as one of
        // them scales.
        transform = LocalTransform(*parent).Then(transform);
    }
    return transform;
}

Rect ElementGeometry::PanelBox(const Element& element) { return PanelTransform(element).Map(element.ContentRect()); }

Rect ElementGeometry::PaddingBox(const Element& element, const InlineStyle& style)
{
    const Rect box = element.ContentRect();
    const float left = std::max(0.0f, style.BorderLeftWidth.value_or(0.0f));
    const float top = std::max(0.0f, style.BorderTopWidth.value_or(0.0f));
    const float right = std::max(0.0f, style.BorderRightWidth.value_or(0.0f));
    const float bottom = std::max(0.0f, style.BorderBottomWidth.value_or(0.0f));
    // Borders wider than the box leave a size of 0, not a negative one: width 10 with borders of 6
    // and 6 gives 0, at x 6.
    return { left, top, std::max(0.0f, box.Width - left - right), std::max(0.0f, box.Height - top - bottom) };
}

Rect ElementGeometry::ContentBox(const Element& element, const InlineStyle& style)
{
    const Rect padding = PaddingBox(element, style);
    // Percentages of padding are of the parent's width, as for margins.
    const auto parent = element.Parent();
    // The width serves the top and bottom padding too: 10% under a parent 200 wide is 20 on each
    // side. Without a parent, percentages come to 0.
    const float reference = parent ? parent->LayoutRect().Width : 0.0f;
    auto resolve = [reference](const std::optional<Length>& length) { return length ? std::max(0.0f, length->Resolve(reference)) : 0.0f; };
    const float left = resolve(style.PaddingLeft);
    const float top = resolve(style.PaddingTop);
    const float right = resolve(style.PaddingRight);
    const float bottom = resolve(style.PaddingBottom);
    return { padding.X + left, padding.Y + top, std::max(0.0f, padding.Width - left - right), std::max(0.0f, padding.Height - top - bottom) };
}

CornerRadii ElementGeometry::Radii(const InlineStyle& style)
{
    auto value = [](const std::optional<float>& radius) { return std::max(0.0, static_cast<double>(radius.value_or(0.0f))); };
    return { value(style.BorderTopLeftRadius), value(style.BorderTopRightRadius), value(style.BorderBottomRightRadius),
        value(style.BorderBottomLeftRadius) };
}

CornerRadii ElementGeometry::ClipRadii(const InlineStyle& style)
{
    // One inset serves all four corners, the larger of the left and top borders: 2 and 5 give 5.
    const float border = std::max({ 0.0f, style.BorderLeftWidth.value_or(0.0f), style.BorderTopWidth.value_or(0.0f) });
    return Radii(style).Inset(border);
}

bool ElementGeometry::BoxContains(const Element& element, const InlineStyle& style, Vector2 point)
{
    return Radii(style).Contains(element.ContentRect(), point.X, point.Y);
}

bool ElementGeometry::ClipContains(const Element& element, const InlineStyle& style, Vector2 point)
{
    if (style.Overflow != OverflowStyle::Hidden) {
        return true;
    }
    // A point on the border can pass BoxContains and still fail here, as the clip starts inside
    // the borders.
    return ClipRadii(style).Contains(PaddingBox(element, style), point.X, point.Y);
}

} // namespace Platform::UI
