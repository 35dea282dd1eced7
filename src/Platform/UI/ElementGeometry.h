#pragma once

#include "Platform/UI/Affine.h"
#include "Platform/UI/CornerRadii.h"
#include "Platform/UI/InlineStyle.h"
#include "Platform/UI/Rect.h"
#include "Platform/UI/Vector2.h"

namespace Platform::UI {

class Element;

// Where an element is on the panel, one rule for the screen that draws it and for the picking
// that finds it: its place, translation and scale, its boxes and rounded corners, and the clip
// that hidden overflow sets its children. Styles are the effective ones (StyleResolver).
class ElementGeometry {
public:
    // Display none or hidden visibility: neither drawn nor picked, with the subtree. Opacity does
    // not count here: a transparent element still takes the pointer.
    static bool Hides(const InlineStyle& style);

    // From the element's own pixels to its parent's: its layout place, its translation, and its
    // scale about its centre.
    static Affine LocalTransform(const Element& element);
    // From the element's own pixels to panel pixels, through all its ancestors.
    static Affine PanelTransform(const Element& element);
    // The element's box on the panel.
    static Rect PanelBox(const Element& element);

    // The box inside the borders, in the element's own pixels.
    static Rect PaddingBox(const Element& element, const InlineStyle& style);
    // The padding box inside the padding.
    static Rect ContentBox(const Element& element, const InlineStyle& style);
    // The corners of the element's box.
    static CornerRadii Radii(const InlineStyle& style);
    // The corners of the padding box that hidden overflow clips the children to.
    static CornerRadii ClipRadii(const InlineStyle& style);

    // Whether a point of the element's own pixels is on its rounded box.
    static bool BoxContains(const Element& element, const InlineStyle& style, Vector2 point);
    // Whether its children show at a point of its own pixels; always with visible overflow.
    static bool ClipContains(const Element& element, const InlineStyle& style, Vector2 point);

    ElementGeometry() = delete;
};

} // namespace Platform::UI
