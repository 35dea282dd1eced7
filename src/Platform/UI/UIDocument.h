#pragma once

#include "Platform/UI/Vector2.h"

#include <map>
#include <memory>

namespace Platform::UI {

class Element;

// A panel of a given size in pixels hosting one element tree. It lays the tree out on demand,
// picks elements under a point and turns pointer input into pointer and click events.
class UIDocument : public std::enable_shared_from_this<UIDocument> {
public:
    static std::shared_ptr<UIDocument> Create(Vector2 panelSize);
    ~UIDocument();
    UIDocument(const UIDocument&) = delete;
    UIDocument& operator=(const UIDocument&) = delete;

    const std::shared_ptr<Element>& Root() const { return _root; }
    Vector2 PanelSize() const { return _panelSize; }
    void SetPanelSize(Vector2 size) { _panelSize = size; }

    // Lays out the whole tree, then sends geometry-changed events in document order to every
    // element whose rectangle changed. Run it once per frame, after the frame's UI changes.
    void UpdateLayout();

    // The topmost element under a panel point that takes pointer events, or none. An element is
    // under the points where the screen draws its box (ElementGeometry): translated and scaled,
    // its rounded corners cut off, its children clipped by a parent with overflow hidden. Hidden
    // elements are under no point; transparent ones still are.
    std::shared_ptr<Element> Pick(Vector2 position) const;

    // Pointer input in panel pixels (y downward). A pointer captured by an element goes to it;
    // otherwise to the picked element. Up and cancel end the capture; an up over the element
    // (or a descendant of the element) that took the down also sends a click to that element.
    void SendPointerDown(int pointerId, Vector2 position);
    void SendPointerMove(int pointerId, Vector2 position);
    void SendPointerUp(int pointerId, Vector2 position);
    void SendPointerCancel(int pointerId, Vector2 position);

    void CapturePointer(int pointerId, const std::shared_ptr<Element>& element);
    // Only the element that holds the capture can release it.
    void ReleasePointer(int pointerId, const Element& element);
    // The capturing element while it is still in this document, otherwise none.
    std::shared_ptr<Element> PointerCaptureElement(int pointerId) const;
    // Ends the captures held by the subtree's elements; called when it leaves the document.
    void ReleaseCapturesWithin(const Element& subtree);

    // An element's popup (a drop-down's list): laid over the whole tree, as the root's last child,
    // until its owner closes it or leaves the document. One at a time: a new one closes the last.
    void ShowPopup(const Element& owner, std::shared_ptr<Element> popup);
    // Closes the popup when that element owns it.
    void ClosePopup(const Element& owner);
    // The open popup while it is in this document, otherwise none.
    std::shared_ptr<Element> Popup() const;
    // Closes the popup of an owner within the subtree; called when it leaves the document.
    void ClosePopupsWithin(const Element& subtree);

private:
    explicit UIDocument(Vector2 panelSize);

    std::shared_ptr<Element> EventTarget(int pointerId, Vector2 position) const;

    Vector2 _panelSize;
    std::shared_ptr<Element> _root;
    std::map<int, std::weak_ptr<Element>> _captures;
    // The element that took each pointer's down, for the click at its up.
    std::map<int, std::weak_ptr<Element>> _pressed;
    std::weak_ptr<const Element> _popupOwner;
    std::weak_ptr<Element> _popup;
};

} // namespace Platform::UI
