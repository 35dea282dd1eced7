#include "Platform/UI/LayoutEngine.h"

#include "Platform/UI/Element.h"
#include "Platform/UI/GeometryChangedEvent.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace Platform::UI {

namespace {

enum class Axis { Horizontal, Vertical };

bool IsShown(const Element& element) { return element.Style().Display != DisplayStyle::None; }

bool IsAbsolute(const Element& element) { return element.Style().Position == PositionStyle::Absolute; }

bool IsRow(const Element& element) { return element.Style().FlexDirection == FlexDirectionStyle::Row; }

float ResolveOr(const std::optional<Length>& length, float reference, float fallback = 0)
{
    return length ? length->Resolve(reference, fallback) : fallback;
}

bool IsFixed(const std::optional<Length>& length) { return length && !length->IsAuto(); }

// The size an element asks for along an axis when it is auto: its pixel size, or the sum (along its
// stacking direction) or the largest (across it) of its children. Percentages count as content here,
// since the reference is not known yet.
float Intrinsic(const Element& element, Axis axis)
{
    const InlineStyle& style = element.Style();
    const auto& length = axis == Axis::Horizontal ? style.Width : style.Height;
    if (length && length->Unit == LengthUnit::Pixel) {
        return std::max(0.0f, length->Value);
    }
    const bool along = IsRow(element) == (axis == Axis::Horizontal);
    float total = 0;
    for (const auto& child : element.Children()) {
        if (!IsShown(*child) || IsAbsolute(*child)) {
            continue;
        }
        const InlineStyle& childStyle = child->Style();
        float size = Intrinsic(*child, axis);
        if (axis == Axis::Horizontal) {
            size += ResolveOr(childStyle.MarginLeft, 0) + ResolveOr(childStyle.MarginRight, 0);
        } else {
            size += ResolveOr(childStyle.MarginTop, 0) + ResolveOr(childStyle.MarginBottom, 0);
        }
        total = along ? total + size : std::max(total, size);
    }
    return total;
}

class Pass {
public:
    std::unordered_map<const Element*, Rect> Rects;

    void Place(const std::shared_ptr<Element>& element, const Rect& rect)
    {
        Rects[element.get()] = rect;
        LayoutChildren(*element, rect.Width, rect.Height);
    }

private:
    struct Item {
        std::shared_ptr<Element> Node;
        float Main { 0 };
        float Cross { 0 };
        float MainStart { 0 };
        float MainEnd { 0 };
        float CrossStart { 0 };
        float Grow { 0 };
        float Shrink { 1 };
    };

    void Hide(const std::shared_ptr<Element>& element)
    {
        Rects[element.get()] = Rect {};
        for (const auto& child : element->Children()) {
            Hide(child);
        }
    }

    void LayoutChildren(const Element& parent, float width, float height)
    {
        const bool row = IsRow(parent);
        const float mainSize = row ? width : height;
        const float crossSize = row ? height : width;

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
            const InlineStyle& style = child->Style();
            // Margins in percent are of the parent's width, on every side.
            const float left = ResolveOr(style.MarginLeft, width);
            const float right = ResolveOr(style.MarginRight, width);
            const float top = ResolveOr(style.MarginTop, width);
            const float bottom = ResolveOr(style.MarginBottom, width);
            const auto& mainLength = row ? style.Width : style.Height;
            const auto& crossLength = row ? style.Height : style.Width;
            Item item;
            item.Node = child;
            item.MainStart = row ? left : top;
            item.MainEnd = row ? right : bottom;
            item.CrossStart = row ? top : left;
            const float crossEnd = row ? bottom : right;
            item.Main = IsFixed(mainLength) ? std::max(0.0f, mainLength->Resolve(mainSize))
                                            : Intrinsic(*child, row ? Axis::Horizontal : Axis::Vertical);
            // Auto across the stacking direction stretches to the parent.
            item.Cross = IsFixed(crossLength) ? std::max(0.0f, crossLength->Resolve(crossSize))
                                              : std::max(0.0f, crossSize - item.CrossStart - crossEnd);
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
            }
        }

        float cursor = 0;
        for (const Item& item : items) {
            const float mainPosition = cursor + item.MainStart;
            cursor = mainPosition + item.Main + item.MainEnd;
            Rect rect = row ? Rect { mainPosition, item.CrossStart, item.Main, item.Cross }
                            : Rect { item.CrossStart, mainPosition, item.Cross, item.Main };
            const InlineStyle& style = item.Node->Style();
            if (style.Left) {
                rect.X += style.Left->Resolve(width);
            } else if (style.Right) {
                rect.X -= style.Right->Resolve(width);
            }
            if (style.Top) {
                rect.Y += style.Top->Resolve(height);
            } else if (style.Bottom) {
                rect.Y -= style.Bottom->Resolve(height);
            }
            Place(item.Node, rect);
        }

        for (const auto& child : absolutes) {
            PlaceAbsolute(child, width, height);
        }
    }

    void PlaceAbsolute(const std::shared_ptr<Element>& child, float width, float height)
    {
        const InlineStyle& style = child->Style();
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
            w = Intrinsic(*child, Axis::Horizontal);
        }
        float h = 0;
        if (IsFixed(style.Height)) {
            h = style.Height->Resolve(height);
        } else if (hasTop && hasBottom) {
            h = height - top - bottom - marginTop - marginBottom;
        } else {
            h = Intrinsic(*child, Axis::Vertical);
        }
        w = std::max(0.0f, w);
        h = std::max(0.0f, h);
        const float x = hasLeft ? left + marginLeft : hasRight ? width - right - marginRight - w : marginLeft;
        const float y = hasTop ? top + marginTop : hasBottom ? height - bottom - marginBottom - h : marginTop;
        Place(child, Rect { x, y, w, h });
    }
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
    Pass pass;
    pass.Place(root, Rect { 0, 0, panelSize.X, panelSize.Y });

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
