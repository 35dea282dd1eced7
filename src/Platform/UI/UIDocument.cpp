#include "Platform/UI/UIDocument.h"

#include "Platform/UI/ClickEvent.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/EventDispatcher.h"
#include "Platform/UI/LayoutEngine.h"
#include "Platform/UI/PointerCancelEvent.h"
#include "Platform/UI/PointerDownEvent.h"
#include "Platform/UI/PointerMoveEvent.h"
#include "Platform/UI/PointerUpEvent.h"
#include "Platform/UI/StyleResolver.h"

namespace Platform::UI {

namespace {

// Picking reads the effective style, sheets included, so it takes the pointer where the screen paints.
bool Hides(const InlineStyle& style)
{
    return style.Display == DisplayStyle::None || style.Visibility == VisibilityStyle::Hidden;
}

// The box inside the borders, which overflow hidden clips the children to.
Rect PaddingBox(const Element& element, const InlineStyle& style, float x, float y)
{
    const Rect& rect = element.LayoutRect();
    const float left = style.BorderLeftWidth.value_or(0.0f);
    const float top = style.BorderTopWidth.value_or(0.0f);
    const float right = style.BorderRightWidth.value_or(0.0f);
    const float bottom = style.BorderBottomWidth.value_or(0.0f);
    return { x + left, y + top, rect.Width - left - right, rect.Height - top - bottom };
}

std::shared_ptr<Element> PickIn(const std::shared_ptr<Element>& element, float originX, float originY, Vector2 point)
{
    const InlineStyle style = StyleResolver::Compute(*element);
    if (Hides(style)) {
        return nullptr;
    }
    const ResolvedStyle resolved = element->Resolved();
    const Rect& rect = element->LayoutRect();
    const float x = originX + rect.X + resolved.Translate.X;
    const float y = originY + rect.Y + resolved.Translate.Y;
    // A child sticking out of a clipping parent is not drawn there, so it takes no pointer there.
    const bool clipped = style.Overflow == OverflowStyle::Hidden && !PaddingBox(*element, style, x, y).Contains(point.X, point.Y);
    if (!clipped) {
        const auto& children = element->Children();
        // Later children are drawn above earlier ones.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (auto picked = PickIn(*it, x, y, point)) {
                return picked;
            }
        }
    }
    if (element->GetPickingMode() == PickingMode::Position && Rect { x, y, rect.Width, rect.Height }.Contains(point.X, point.Y)) {
        return element;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<UIDocument> UIDocument::Create(Vector2 panelSize)
{
    std::shared_ptr<UIDocument> document(new UIDocument(panelSize));
    document->_root->_document = document;
    return document;
}

UIDocument::UIDocument(Vector2 panelSize) : _panelSize(panelSize), _root(Element::Create()) { }

UIDocument::~UIDocument() = default;

void UIDocument::UpdateLayout() { LayoutEngine::Run(_root, _panelSize); }

std::shared_ptr<Element> UIDocument::Pick(Vector2 position) const { return PickIn(_root, 0, 0, position); }

std::shared_ptr<Element> UIDocument::EventTarget(int pointerId, Vector2 position) const
{
    if (auto captured = PointerCaptureElement(pointerId)) {
        return captured;
    }
    return Pick(position);
}

void UIDocument::SendPointerDown(int pointerId, Vector2 position)
{
    const auto target = EventTarget(pointerId, position);
    _pressed[pointerId] = Pick(position);
    PointerDownEvent event(pointerId, position);
    EventDispatcher::Dispatch(event, target);
}

void UIDocument::SendPointerMove(int pointerId, Vector2 position)
{
    PointerMoveEvent event(pointerId, position);
    EventDispatcher::Dispatch(event, EventTarget(pointerId, position));
}

void UIDocument::SendPointerUp(int pointerId, Vector2 position)
{
    PointerUpEvent event(pointerId, position);
    EventDispatcher::Dispatch(event, EventTarget(pointerId, position));
    _captures.erase(pointerId);

    const auto pressed = _pressed[pointerId].lock();
    _pressed.erase(pointerId);
    const auto released = Pick(position);
    if (pressed && released && pressed->Contains(*released) && pressed->Document().get() == this) {
        ClickEvent click(position, pointerId);
        EventDispatcher::Dispatch(click, pressed);
    }
}

void UIDocument::SendPointerCancel(int pointerId, Vector2 position)
{
    PointerCancelEvent event(pointerId, position);
    EventDispatcher::Dispatch(event, EventTarget(pointerId, position));
    _captures.erase(pointerId);
    _pressed.erase(pointerId);
}

void UIDocument::CapturePointer(int pointerId, const std::shared_ptr<Element>& element)
{
    if (element && element->Document().get() == this) {
        _captures[pointerId] = element;
    }
}

void UIDocument::ReleasePointer(int pointerId, const Element& element)
{
    const auto it = _captures.find(pointerId);
    if (it != _captures.end() && it->second.lock().get() == &element) {
        _captures.erase(it);
    }
}

void UIDocument::ReleaseCapturesWithin(const Element& subtree)
{
    std::erase_if(_captures, [&](const auto& entry) {
        const auto element = entry.second.lock();
        return !element || subtree.Contains(*element);
    });
}

std::shared_ptr<Element> UIDocument::PointerCaptureElement(int pointerId) const
{
    const auto it = _captures.find(pointerId);
    if (it == _captures.end()) {
        return nullptr;
    }
    auto element = it->second.lock();
    if (!element || element->Document().get() != this) {
        return nullptr;
    }
    return element;
}

} // namespace Platform::UI
