#include "Platform/Screen/ScreenWalk.h"

#include "Platform/Screen/TextLayout.h"
#include "Platform/UI/DropDown.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/ElementGeometry.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/StyleResolver.h"

#include <algorithm>

namespace Platform {

namespace {

// The element's box, grown by as much as its text overflows the content box (on every side, as
// the alignment decides where it goes), with a margin for glyphs that reach past their advance.
UI::Rect PaintBox(const UI::Element& element, const UI::InlineStyle& style)
{
    const UI::Rect box = element.ContentRect();
    const std::string* text = nullptr;
    if (const auto* label = dynamic_cast<const UI::Label*>(&element)) {
        text = &label->Text();
    } else if (const auto* dropDown = dynamic_cast<const UI::DropDown*>(&element)) {
        text = &dropDown->Value();
    }
    if (!text || text->empty()) {
        return box;
    }
    const UI::Rect content = ScreenWalk::ContentBox(element, style);
    const UI::Vector2 size = TextLayout::Measure(*text, style, content.Width);
    const float margin = style.FontSize.value_or(TextLayout::DefaultFontSize) / 4.0f;
    const float growX = std::max(0.0f, size.X - content.Width) + margin;
    const float growY = std::max(0.0f, size.Y - content.Height) + margin;
    return { box.X - growX, box.Y - growY, box.Width + 2 * growX, box.Height + 2 * growY };
}

void Walk(UI::Element& element, const Affine& parentTransform, const UI::Rect& clip, float parentOpacity, const ScreenWalk::Visitor& enter,
    const ScreenWalk::Visitor& leave)
{
    const UI::InlineStyle style = ScreenWalk::StyleOf(element);
    if (UI::ElementGeometry::Hides(style)) {
        return;
    }
    // The app writes 100 for fully opaque.
    const float opacity = parentOpacity * std::clamp(style.Opacity.value_or(1.0f), 0.0f, 1.0f);
    if (!(opacity > 0.0f)) {
        return;
    }
    const Affine transform = parentTransform.Then(UI::ElementGeometry::LocalTransform(element));
    const ShownElement shown { element, style, transform, clip, opacity, Intersection(transform.Map(PaintBox(element, style)), clip) };
    if (enter) {
        enter(shown);
    }
    UI::Rect childClip = clip;
    if (style.Overflow == UI::OverflowStyle::Hidden) {
        childClip = Intersection(clip, transform.Map(ScreenWalk::PaddingBox(element, style)));
    }
    if (!IsEmpty(childClip)) {
        // A copy: a visitor must not change the tree, but the list must outlive a careless one.
        const auto children = element.Children();
        for (const auto& child : children) {
            Walk(*child, transform, childClip, opacity, enter, leave);
        }
    }
    if (leave) {
        leave(shown);
    }
}

} // namespace

void ScreenWalk::Run(UI::Element& root, const UI::Rect& screen, const Visitor& enter, const Visitor& leave)
{
    Walk(root, Affine {}, screen, 1.0f, enter, leave);
}

UI::InlineStyle ScreenWalk::StyleOf(const UI::Element& element) { return UI::StyleResolver::Compute(element); }

UI::Rect ScreenWalk::PaddingBox(const UI::Element& element, const UI::InlineStyle& style) { return UI::ElementGeometry::PaddingBox(element, style); }

UI::Rect ScreenWalk::ContentBox(const UI::Element& element, const UI::InlineStyle& style) { return UI::ElementGeometry::ContentBox(element, style); }

} // namespace Platform
