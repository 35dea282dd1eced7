/*
 * Pointer input is turned into events here: a capture decides the target, and without one the tree
 * is searched from the root for the topmost element under the point. The document owns only the
 * root; captures, pressed elements and the popup with its owner are weak references, so they are
 * checked again at each use. Picking relies on the geometry of the last UpdateLayout, which also
 * keeps an open popup topmost. Removing a subtree must go through ReleaseCapturesWithin and
 * ClosePopupsWithin, or its captures and popup would linger.
 */
#include "Platform/UI/UIDocument.h"

#include "Platform/UI/ClickEvent.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/ElementGeometry.h"
#include "Platform/UI/EventDispatcher.h"
#include "Platform/UI/LayoutEngine.h"
#include "Platform/UI/PointerCancelEvent.h"
#include "Platform/UI/PointerDownEvent.h"
#include "Platform/UI/PointerMoveEvent.h"
#include "Platform/UI/PointerUpEvent.h"
#include "Platform/UI/StyleResolver.h"

#include <utility>

namespace Platform::UI {

namespace {

// Picking reads the effective style, sheets included, and the screen's geometry, so it takes the
// pointer where the screen paints.
std::shared_ptr<Element> PickIn(const std::shared_ptr<Element>& element, const Affine& parentTransform, Vector2 point)
{
    const InlineStyle style = StyleResolver::Compute(*element);
    if (ElementGeometry::Hides(style)) {
        return nullptr;
    }
    // The transform accumulates from the root down, so each level unmaps the same panel point into
    // its own coordinates.
    const Affine transform = parentTransform.Then(ElementGeometry::LocalTransform(*element));
    // An element scaled to nothing is nowhere.
    const auto local = transform.Unmap(point);
    if (!local) {
        return nullptr;
    }
    // A child sticking out of a clipping parent is not drawn there, so it takes no pointer there.
    if (ElementGeometry::ClipContains(*element, style, *local)) {
        const auto& children = element->Children();
        // Later children are drawn above earlier ones.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (auto picked = PickIn(*it, transform, point)) {
                return picked;
            }
        }
    }
    // The element's own box comes last, after its children. One with another picking mode is
    // passed through itself, yet its children can still be picked.
    if (element->GetPickingMode() == PickingMode::Position && ElementGeometry::BoxContains(*element, style, *local)) {
        return element;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<UIDocument> UIDocument::Create(Vector2 panelSize)
{
    std::shared_ptr<UIDocument> document(new UIDocument(panelSize));
    // The back link needs the shared pointer, which does not exist yet while the constructor runs.
    document->_root->_document = document;
    return document;
}

UIDocument::UIDocument(Vector2 panelSize) : _panelSize(panelSize), _root(Element::Create()) { }

UIDocument::~UIDocument() = default;

void UIDocument::UpdateLayout()
{
    // What was added to the root since the popup opened stays under it.
    if (const auto popup = Popup(); popup && _root->ChildAt(_root->ChildCount() - 1) != popup) {
        popup->BringToFront();
    }
    LayoutEngine::Run(_root, _panelSize);
}

std::shared_ptr<Element> UIDocument::Pick(Vector2 position) const { return PickIn(_root, Affine {}, position); }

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
    // The element under the pointer is remembered even when a capture sends the down elsewhere.
    // This happens before dispatch, so handlers that change the tree do not alter what was
    // pressed.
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
    // The capture ends only after dispatch, so the capturing element still receives the up.
    _captures.erase(pointerId);

    // An up without a down creates an empty entry here, which locks to null and gives no click;
    // the next line removes it.
    const auto pressed = _pressed[pointerId].lock();
    _pressed.erase(pointerId);
    // Picked again after the up's handlers ran, so an element they removed takes no click.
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
        // Entries whose element no longer exists are dropped along the way.
        return !element || subtree.Contains(*element);
    });
}

void UIDocument::ShowPopup(const Element& owner, std::shared_ptr<Element> popup)
{
    if (!popup) {
        return;
    }
    if (const auto shown = Popup()) {
        // Forgotten before it is removed, so a ClosePopup reached through the removal finds no
        // popup to remove a second time.
        _popup.reset();
        shown->RemoveFromHierarchy();
    }
    _popupOwner = owner.weak_from_this();
    // Stored before the move below empties the parameter.
    _popup = popup;
    _root->Add(std::move(popup));
}

void UIDocument::ClosePopup(const Element& owner)
{
    if (_popupOwner.lock().get() != &owner) {
        return;
    }
    // Forgotten first: leaving the tree comes back here through ClosePopupsWithin.
    const auto popup = std::exchange(_popup, {}).lock();
    _popupOwner.reset();
    if (popup) {
        popup->RemoveFromHierarchy();
    }
}

std::shared_ptr<Element> UIDocument::Popup() const
{
    auto popup = _popup.lock();
    if (!popup || popup->Document().get() != this) {
        return nullptr;
    }
    return popup;
}

void UIDocument::ClosePopupsWithin(const Element& subtree)
{
    // The lock keeps the owner alive through ClosePopup, which resets the stored reference while
    // still using its argument.
    const auto owner = _popupOwner.lock();
    if (owner && subtree.Contains(*owner)) {
        ClosePopup(*owner);
    }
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
