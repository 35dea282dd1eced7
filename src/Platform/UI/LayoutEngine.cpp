#include "Platform/UI/LayoutEngine.h"

#include "Platform/Screen/TextLayout.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/GeometryChangedEvent.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/StyleResolver.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Platform::UI {

namespace {

float ResolveOr(const std::optional<Length>& length, float reference, float fallback = 0)
{
    return length ? length->Resolve(reference, fallback) : fallback;
}

bool IsFixed(const std::optional<Length>& length) { return length && !length->IsAuto(); }

// Padding plus border on each side, in pixels.
struct Insets {
    float Left { 0 };
    float Top { 0 };
    float Right { 0 };
    float Bottom { 0 };

    float Horizontal() const { return Left + Right; }
    float Vertical() const { return Top + Bottom; }
};

Insets InsetsOf(const InlineStyle& style, float reference)
{
    const auto side = [reference](const std::optional<Length>& padding, const std::optional<float>& border) {
        return std::max(0.0f, ResolveOr(padding, reference)) + std::max(0.0f, border.value_or(0.0f));
    };
    return { side(style.PaddingLeft, style.BorderLeftWidth), side(style.PaddingTop, style.BorderTopWidth),
        side(style.PaddingRight, style.BorderRightWidth), side(style.PaddingBottom, style.BorderBottomWidth) };
}

// Max before min, so min wins where they disagree. A percentage needs its reference; without one
// it does not limit.
float Clamp(float size, const std::optional<Length>& min, const std::optional<Length>& max, std::optional<float> reference)
{
    const auto limit = [reference](const std::optional<Length>& length) -> std::optional<float> {
        if (!IsFixed(length) || (length->Unit == LengthUnit::Percent && !reference)) {
            return std::nullopt;
        }
        return length->Resolve(reference.value_or(0.0f));
    };
    if (const auto upper = limit(max)) {
        size = std::min(size, *upper);
    }
    if (const auto lower = limit(min)) {
        size = std::max(size, *lower);
    }
    return std::max(0.0f, size);
}

const std::string* TextOf(const Element& element)
{
    const auto* label = dynamic_cast<const Label*>(&element);
    return label && !label->Text().empty() ? &label->Text() : nullptr;
}

AlignStyle EffectiveAlign(const InlineStyle& parent, const InlineStyle& child)
{
    AlignStyle align = child.AlignSelf.value_or(AlignStyle::Auto);
    if (align == AlignStyle::Auto) {
        align = parent.AlignItems.value_or(AlignStyle::Stretch);
    }
    return align == AlignStyle::Auto ? AlignStyle::Stretch : align;
}

class Pass {
public:
    explicit Pass(const StyleResolver::StyleTable& styles) : _styles(styles) { }

    std::unordered_map<const Element*, Rect> Rects;

    // `reference` is the width that the element's padding percentages are of.
    void Place(const std::shared_ptr<Element>& element, const Rect& rect, float reference)
    {
        Rects[element.get()] = rect;
        LayoutChildren(*element, rect.Width, rect.Height, reference);
    }

private:
    struct Item {
        std::shared_ptr<Element> Node;
        const InlineStyle* Style { nullptr };
        AlignStyle Align { AlignStyle::Stretch };
        float Main { 0 };
        float Cross { 0 };
        float MainStart { 0 };
        float MainEnd { 0 };
        float CrossStart { 0 };
        float CrossAvailable { 0 };
        float Grow { 0 };
        float Shrink { 1 };
    };

    struct Memo {
        std::optional<float> Key;
        float Value { 0 };
        bool Valid { false };
    };

    const InlineStyle& StyleOf(const Element& element) const
    {
        const auto it = _styles.find(&element);
        return it != _styles.end() ? *it->second : _empty;
    }

    bool IsShown(const Element& element) const { return StyleOf(element).Display != DisplayStyle::None; }
    bool IsAbsolute(const Element& element) const { return StyleOf(element).Position == PositionStyle::Absolute; }

    // The border-box width the element asks for when its width is auto: its text on as few lines
    // as fit in `limit`, or its children side by side (a row) or the widest of them (a column),
    // plus padding and border. Percentages count as content here.
    float IntrinsicWidth(const Element& element, std::optional<float> limit)
    {
        Memo& memo = _widths[&element];
        if (memo.Valid && memo.Key == limit) {
            return memo.Value;
        }
        const InlineStyle& style = StyleOf(element);
        float result = 0;
        if (style.Width && style.Width->Unit == LengthUnit::Pixel) {
            result = std::max(0.0f, style.Width->Value);
        } else {
            const Insets insets = InsetsOf(style, 0);
            const std::optional<float> inner = limit ? std::optional<float>(std::max(0.0f, *limit - insets.Horizontal())) : std::nullopt;
            float content = 0;
            if (const std::string* text = TextOf(element)) {
                content = Screen::TextLayout::Measure(*text, style, inner).X;
            }
            const bool row = style.FlexDirection == FlexDirectionStyle::Row;
            float children = 0;
            for (const auto& child : element.Children()) {
                if (!IsShown(*child) || IsAbsolute(*child)) {
                    continue;
                }
                const InlineStyle& childStyle = StyleOf(*child);
                const float margins = ResolveOr(childStyle.MarginLeft, 0) + ResolveOr(childStyle.MarginRight, 0);
                const std::optional<float> childLimit = inner ? std::optional<float>(std::max(0.0f, *inner - margins)) : std::nullopt;
                const float size = IntrinsicWidth(*child, childLimit) + margins;
                children = row ? children + size : std::max(children, size);
            }
            result = std::max(content, children) + insets.Horizontal();
        }
        result = Clamp(result, style.MinWidth, style.MaxWidth, std::nullopt);
        memo = { limit, result, true };
        return result;
    }

    // The border-box height the element asks for at a border-box width when its height is auto:
    // its text wrapped at that width, or its children stacked (a column) or the tallest of them
    // (a row), plus padding and border.
    float IntrinsicHeight(const Element& element, float width)
    {
        Memo& memo = _heights[&element];
        if (memo.Valid && memo.Key == width) {
            return memo.Value;
        }
        const InlineStyle& style = StyleOf(element);
        float result = 0;
        if (style.Height && style.Height->Unit == LengthUnit::Pixel) {
            result = std::max(0.0f, style.Height->Value);
        } else {
            const Insets insets = InsetsOf(style, 0);
            const float inner = std::max(0.0f, width - insets.Horizontal());
            float content = 0;
            if (const std::string* text = TextOf(element)) {
                content = Screen::TextLayout::Measure(*text, style, inner).Y;
            }
            const bool row = style.FlexDirection == FlexDirectionStyle::Row;
            float children = 0;
            for (const auto& child : element.Children()) {
                if (!IsShown(*child) || IsAbsolute(*child)) {
                    continue;
                }
                const InlineStyle& childStyle = StyleOf(*child);
                const float marginsH = ResolveOr(childStyle.MarginLeft, inner) + ResolveOr(childStyle.MarginRight, inner);
                const float marginsV = ResolveOr(childStyle.MarginTop, inner) + ResolveOr(childStyle.MarginBottom, inner);
                const float available = std::max(0.0f, inner - marginsH);
                float childWidth = 0;
                if (IsFixed(childStyle.Width)) {
                    childWidth = childStyle.Width->Resolve(inner);
                } else if (!row && EffectiveAlign(style, childStyle) == AlignStyle::Stretch) {
                    childWidth = available;
                } else {
                    childWidth = IntrinsicWidth(*child, available);
                }
                childWidth = Clamp(childWidth, childStyle.MinWidth, childStyle.MaxWidth, inner);
                const float size = IntrinsicHeight(*child, childWidth) + marginsV;
                children = row ? std::max(children, size) : children + size;
            }
            result = std::max(content, children) + insets.Vertical();
        }
        result = Clamp(result, style.MinHeight, style.MaxHeight, std::nullopt);
        memo = { width, result, true };
        return result;
    }

    void Hide(const std::shared_ptr<Element>& element)
    {
        Rects[element.get()] = Rect {};
        for (const auto& child : element->Children()) {
            Hide(child);
        }
    }

    void LayoutChildren(const Element& parent, float width, float height, float reference)
    {
        const InlineStyle& parentStyle = StyleOf(parent);
        const Insets insets = InsetsOf(parentStyle, reference);
        const float contentWidth = std::max(0.0f, width - insets.Horizontal());
        const float contentHeight = std::max(0.0f, height - insets.Vertical());
        const bool row = parentStyle.FlexDirection == FlexDirectionStyle::Row;
        const float mainSize = row ? contentWidth : contentHeight;
        const float crossSize = row ? contentHeight : contentWidth;

        std::vector<Item> items;
        std::vector<std::shared_ptr<Element>> absolutes;
        for (const auto& child : parent.Children()) {
            if (!IsShown(*child)) {
                Hide(child);
                continue;
            }
            if (IsAbsolute(*child)) {
                absolutes.push_back(child);
                continue;
            }
            const InlineStyle& style = StyleOf(*child);
            // Margins in percent are of the parent's content width, on every side.
            const float left = ResolveOr(style.MarginLeft, contentWidth);
            const float right = ResolveOr(style.MarginRight, contentWidth);
            const float top = ResolveOr(style.MarginTop, contentWidth);
            const float bottom = ResolveOr(style.MarginBottom, contentWidth);
            Item item;
            item.Node = child;
            item.Style = &style;
            item.Align = EffectiveAlign(parentStyle, style);
            item.MainStart = row ? left : top;
            item.MainEnd = row ? right : bottom;
            item.CrossStart = row ? top : left;
            item.CrossAvailable = std::max(0.0f, crossSize - item.CrossStart - (row ? bottom : right));
            if (row) {
                item.Main = IsFixed(style.Width) ? std::max(0.0f, style.Width->Resolve(contentWidth))
                                                 : IntrinsicWidth(*child, std::max(0.0f, contentWidth - left - right));
                item.Main = Clamp(item.Main, style.MinWidth, style.MaxWidth, contentWidth);
            } else {
                // The width first: a text's height depends on it.
                item.Cross = CrossWidth(*child, style, item.Align, item.CrossAvailable, contentWidth);
                item.Main = IsFixed(style.Height) ? std::max(0.0f, style.Height->Resolve(contentHeight)) : IntrinsicHeight(*child, item.Cross);
                item.Main = Clamp(item.Main, style.MinHeight, style.MaxHeight, contentHeight);
            }
            item.Grow = std::max(0.0f, style.FlexGrow.value_or(0.0f));
            item.Shrink = std::max(0.0f, style.FlexShrink.value_or(1.0f));
            items.push_back(std::move(item));
        }

        float used = 0;
        float growTotal = 0;
        float shrinkTotal = 0;
        for (const Item& item : items) {
            used += item.Main + item.MainStart + item.MainEnd;
            growTotal += item.Grow;
            shrinkTotal += item.Shrink * item.Main;
        }
        const float free = mainSize - used;
        for (Item& item : items) {
            if (free > 0 && growTotal > 0) {
                item.Main += free * item.Grow / growTotal;
            } else if (free < 0 && shrinkTotal > 0) {
                item.Main = std::max(0.0f, item.Main + free * item.Shrink * item.Main / shrinkTotal);
            } else {
                continue;
            }
            const InlineStyle& style = *item.Style;
            item.Main = row ? Clamp(item.Main, style.MinWidth, style.MaxWidth, contentWidth)
                            : Clamp(item.Main, style.MinHeight, style.MaxHeight, contentHeight);
        }
        if (row) {
            for (Item& item : items) {
                const InlineStyle& style = *item.Style;
                if (IsFixed(style.Height)) {
                    item.Cross = std::max(0.0f, style.Height->Resolve(contentHeight));
                } else if (item.Align == AlignStyle::Stretch) {
                    item.Cross = item.CrossAvailable;
                } else {
                    item.Cross = IntrinsicHeight(*item.Node, item.Main);
                }
                item.Cross = Clamp(item.Cross, style.MinHeight, style.MaxHeight, contentHeight);
            }
        }

        // What the items leave of the main axis, shared as justify-content says.
        float left = mainSize;
        for (const Item& item : items) {
            left -= item.Main + item.MainStart + item.MainEnd;
        }
        float cursor = 0;
        float gap = 0;
        if (left > 0) {
            switch (parentStyle.JustifyContent.value_or(JustifyStyle::FlexStart)) {
            case JustifyStyle::FlexStart:
                break;
            case JustifyStyle::Center:
                cursor = left / 2;
                break;
            case JustifyStyle::FlexEnd:
                cursor = left;
                break;
            case JustifyStyle::SpaceBetween:
                gap = items.size() > 1 ? left / static_cast<float>(items.size() - 1) : 0.0f;
                break;
            }
        }

        for (const Item& item : items) {
            const float mainPosition = cursor + item.MainStart;
            cursor = mainPosition + item.Main + item.MainEnd + gap;
            float crossPosition = item.CrossStart;
            if (item.Align == AlignStyle::Center) {
                crossPosition += (item.CrossAvailable - item.Cross) / 2;
            } else if (item.Align == AlignStyle::FlexEnd) {
                crossPosition += item.CrossAvailable - item.Cross;
            }
            Rect rect = row ? Rect { mainPosition, crossPosition, item.Main, item.Cross } : Rect { crossPosition, mainPosition, item.Cross, item.Main };
            rect.X += insets.Left;
            rect.Y += insets.Top;
            const InlineStyle& style = *item.Style;
            if (style.Left) {
                rect.X += style.Left->Resolve(contentWidth);
            } else if (style.Right) {
                rect.X -= style.Right->Resolve(contentWidth);
            }
            if (style.Top) {
                rect.Y += style.Top->Resolve(contentHeight);
            } else if (style.Bottom) {
                rect.Y -= style.Bottom->Resolve(contentHeight);
            }
            Place(item.Node, rect, contentWidth);
        }

        // Absolute children are placed in the padding box.
        const float borderLeft = std::max(0.0f, parentStyle.BorderLeftWidth.value_or(0.0f));
        const float borderTop = std::max(0.0f, parentStyle.BorderTopWidth.value_or(0.0f));
        const float paddingWidth = std::max(0.0f, width - borderLeft - std::max(0.0f, parentStyle.BorderRightWidth.value_or(0.0f)));
        const float paddingHeight = std::max(0.0f, height - borderTop - std::max(0.0f, parentStyle.BorderBottomWidth.value_or(0.0f)));
        for (const auto& child : absolutes) {
            PlaceAbsolute(child, borderLeft, borderTop, paddingWidth, paddingHeight);
        }
    }

    // The width of a child across a column: its own, the column's (stretched), or its content's.
    float CrossWidth(const Element& child, const InlineStyle& style, AlignStyle align, float available, float reference)
    {
        float width = 0;
        if (IsFixed(style.Width)) {
            width = std::max(0.0f, style.Width->Resolve(reference));
        } else if (align == AlignStyle::Stretch) {
            width = available;
        } else {
            width = IntrinsicWidth(child, available);
        }
        return Clamp(width, style.MinWidth, style.MaxWidth, reference);
    }

    void PlaceAbsolute(const std::shared_ptr<Element>& child, float originX, float originY, float width, float height)
    {
        const InlineStyle& style = StyleOf(*child);
        const float marginLeft = ResolveOr(style.MarginLeft, width);
        const float marginRight = ResolveOr(style.MarginRight, width);
        const float marginTop = ResolveOr(style.MarginTop, width);
        const float marginBottom = ResolveOr(style.MarginBottom, width);
        const bool hasLeft = IsFixed(style.Left);
        const bool hasRight = IsFixed(style.Right);
        const bool hasTop = IsFixed(style.Top);
        const bool hasBottom = IsFixed(style.Bottom);
        const float left = ResolveOr(style.Left, width);
        const float right = ResolveOr(style.Right, width);
        const float top = ResolveOr(style.Top, height);
        const float bottom = ResolveOr(style.Bottom, height);

        float w = 0;
        if (IsFixed(style.Width)) {
            w = style.Width->Resolve(width);
        } else if (hasLeft && hasRight) {
            w = width - left - right - marginLeft - marginRight;
        } else {
            // As wide as its content, up to the room it has from its offset.
            const float room = width - (hasLeft ? left : 0) - (hasRight ? right : 0) - marginLeft - marginRight;
            w = IntrinsicWidth(*child, std::max(0.0f, room));
        }
        w = Clamp(w, style.MinWidth, style.MaxWidth, width);
        float h = 0;
        if (IsFixed(style.Height)) {
            h = style.Height->Resolve(height);
        } else if (hasTop && hasBottom) {
            h = height - top - bottom - marginTop - marginBottom;
        } else {
            h = IntrinsicHeight(*child, w);
        }
        h = Clamp(h, style.MinHeight, style.MaxHeight, height);
        const float x = hasLeft ? left + marginLeft : hasRight ? width - right - marginRight - w : marginLeft;
        const float y = hasTop ? top + marginTop : hasBottom ? height - bottom - marginBottom - h : marginTop;
        Place(child, Rect { originX + x, originY + y, w, h }, width);
    }

    const StyleResolver::StyleTable& _styles;
    const InlineStyle _empty;
    std::unordered_map<const Element*, Memo> _widths;
    std::unordered_map<const Element*, Memo> _heights;
};

void CollectInOrder(const std::shared_ptr<Element>& element, std::vector<std::shared_ptr<Element>>& out)
{
    out.push_back(element);
    for (const auto& child : element->Children()) {
        CollectInOrder(child, out);
    }
}

} // namespace

void LayoutEngine::Run(const std::shared_ptr<Element>& root, Vector2 panelSize)
{
    StyleResolver::StyleTable styles;
    StyleResolver::ComputeTree(*root, styles);
    Pass pass(styles);
    pass.Place(root, Rect { 0, 0, panelSize.X, panelSize.Y }, panelSize.X);

    std::vector<std::shared_ptr<Element>> elements;
    CollectInOrder(root, elements);

    // Every rectangle is in place before the first event, so handlers see one consistent layout;
    // what they change is laid out by the next pass.
    struct Change {
        std::shared_ptr<Element> Node;
        Rect Old;
        Rect New;
    };
    std::vector<Change> changes;
    for (const auto& element : elements) {
        const Rect& rect = pass.Rects[element.get()];
        const Rect old = element->_layoutRect;
        if (rect == old) {
            continue;
        }
        element->_layoutRect = rect;
        if (old.Width != rect.Width || old.Height != rect.Height) {
            element->MarkDirtyRepaint();
        }
        changes.push_back({ element, old, rect });
    }
    for (const Change& change : changes) {
        GeometryChangedEvent event(change.Old, change.New);
        change.Node->SendEvent(event);
    }
}

} // namespace Platform::UI
