#pragma once

#include "Platform/Screen/Affine.h"
#include "Platform/UI/InlineStyle.h"
#include "Platform/UI/Rect.h"

#include <functional>

namespace Platform {

namespace UI {
class Element;
}

// One element as the screen shows it.
struct ShownElement {
    UI::Element& Element;
    // Its effective style (sheets, inline style, inherited text properties).
    const UI::InlineStyle& Style;
    // Its own pixels to screen pixels.
    Affine Transform;
    // Where its hidden-overflow ancestors let it show, in screen pixels.
    UI::Rect Clip;
    // Its own opacity times its ancestors', 0 to 1.
    float Opacity { 1 };
    // Where its paint can reach on the screen (its box, and its text where that overflows), clipped.
    UI::Rect Bounds;
};

// Walks a UI tree in paint order (parents before children, later siblings above earlier ones),
// skipping what the screen does not show: display none and hidden visibility with their subtrees
// (as picking does), and subtrees that are fully transparent. Children of an element with hidden
// overflow are clipped to its rounded padding box; the geometry is the toolkit's, which picking
// follows too.
class ScreenWalk {
public:
    using Visitor = std::function<void(const ShownElement&)>;

    // `enter` runs before an element's children, `leave` after them.
    static void Run(UI::Element& root, const UI::Rect& screen, const Visitor& enter, const Visitor& leave = {});
    // The effective style the screen paints an element with.
    static UI::InlineStyle StyleOf(const UI::Element& element);
    // The padding box: the element's box inside its borders, in its own pixels.
    static UI::Rect PaddingBox(const UI::Element& element, const UI::InlineStyle& style);
    // The content box: the padding box inside the padding.
    static UI::Rect ContentBox(const UI::Element& element, const UI::InlineStyle& style);

    ScreenWalk() = delete;
};

} // namespace Platform
