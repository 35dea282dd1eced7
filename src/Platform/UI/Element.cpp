/*
 * Maintains the element tree and what hangs on it: names, classes, style sheets, layout rectangle
 * and event callbacks. Parents own their children and children point back weakly, so the owning
 * document is found by walking up to the root. Changes that can alter which style rules match tell
 * StyleResolver to drop its matches. When a subtree leaves its document, its pointer captures,
 * popups and animations are ended, which is why the document is looked up before the parent link
 * is cut.
 */
#include "Platform/UI/Element.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/Animations.h"
#include "Platform/UI/ElementGeometry.h"
#include "Platform/UI/EventBase.h"
#include "Platform/UI/EventDispatcher.h"
#include "Platform/UI/GeometryChangedEvent.h"
#include "Platform/UI/StyleResolver.h"
#include "Platform/UI/StyleSheet.h"
#include "Platform/UI/UIDocument.h"

#include <fmt/format.h>

#include <algorithm>

namespace Platform::UI {

namespace {

// Counts from 1 across all elements, so the default token with Id 0 never names a registration.
std::uint64_t NextCallbackId()
{
    static std::uint64_t next = 0;
    return ++next;
}

} // namespace

Element::~Element() = default;

std::shared_ptr<Element> Element::ChildAt(std::size_t index) const
{
    return index < _children.size() ? _children[index] : nullptr;
}

std::optional<std::size_t> Element::IndexOf(const Element& child) const
{
    for (std::size_t i = 0; i < _children.size(); ++i) {
        if (_children[i].get() == &child) {
            return i;
        }
    }
    return std::nullopt;
}

void Element::Add(std::shared_ptr<Element> child) { Attach(child, std::nullopt); }

void Element::Insert(std::size_t index, std::shared_ptr<Element> child) { Attach(child, index); }

// Every check comes before the first change, so a refused child stays where it was.
bool Element::Attach(std::shared_ptr<Element>& child, std::optional<std::size_t> index)
{
    if (!child) {
        Log::Error(fmt::format("Cannot add a null element to '{}'", _name));
        return false;
    }
    // Without a shared owner, the parent link given to the child would be dead from the start.
    if (weak_from_this().expired()) {
        Log::Error(fmt::format("Element '{}' was not made with Element::Create and cannot take children", _name));
        return false;
    }
    // Contains also holds for the element itself, so this refuses both self and ancestors. A cycle
    // would make the walks up the parents endless.
    if (child->Contains(*this)) {
        Log::Error(fmt::format("Cannot add '{}' to '{}': an element cannot contain itself", child->_name, _name));
        return false;
    }
    // Document() reads this link only at the top of a tree, so a root must stay parentless.
    if (!child->_document.expired()) {
        Log::Error(fmt::format("Cannot add the root of a document to '{}'", _name));
        return false;
    }
    const auto oldDocument = child->Document();
    if (auto oldParent = child->Parent()) {
        oldParent->DetachChild(*child);
    }
    // The position counts after the child has left its old place: in A, B, C, inserting A at 2
    // finds B, C and gives B, C, A. Larger indices append.
    const std::size_t at = std::min(index.value_or(_children.size()), _children.size());
    child->_parent = weak_from_this();
    StyleResolver::InvalidateMatches();
    // Taken before the pointer is moved into the list; the element itself stays at the same
    // address.
    const Element& moved = *child;
    _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(at), std::move(child));
    // A move within one document keeps captures, popups and animations.
    if (oldDocument && oldDocument != Document()) {
        LeftDocument(oldDocument, moved);
    }
    return true;
}

void Element::LeftDocument(const std::shared_ptr<UIDocument>& document, const Element& subtree)
{
    if (document) {
        document->ReleaseCapturesWithin(subtree);
        document->ClosePopupsWithin(subtree);
        Animations::StopWithin(subtree);
    }
}

void Element::DetachChild(const Element& child)
{
    const auto it = std::find_if(_children.begin(), _children.end(), [&](const auto& c) { return c.get() == &child; });
    if (it != _children.end()) {
        (*it)->_parent.reset();
        _children.erase(it);
        StyleResolver::InvalidateMatches();
    }
}

void Element::RemoveFromHierarchy()
{
    if (auto parent = Parent()) {
        // Once detached, the element can no longer reach the document through its parents.
        const auto document = Document();
        parent->DetachChild(*this);
        LeftDocument(document, *this);
    }
}

void Element::Clear()
{
    const auto document = Document();
    // Moved to a local list, so the children stay alive through the loop and this element is
    // already empty when the document's clean-up runs.
    auto children = std::move(_children);
    _children.clear();
    StyleResolver::InvalidateMatches();
    for (const auto& child : children) {
        child->_parent.reset();
        LeftDocument(document, *child);
    }
}

// Moves the element to the end of its parent's children. It never counts as leaving the document,
// so captures and animations go on.
void Element::BringToFront()
{
    if (auto parent = Parent()) {
        // Keeps the element alive while no child list owns it.
        auto self = shared_from_this();
        parent->DetachChild(*this);
        self->_parent = parent;
        parent->_children.push_back(std::move(self));
    }
}

// Walks up from the other element, so the cost depends on its depth and not on the subtree's size.
// An element contains itself.
bool Element::Contains(const Element& other) const
{
    for (const Element* element = &other; element;) {
        if (element == this) {
            return true;
        }
        auto parent = element->_parent.lock();
        element = parent.get();
    }
    return false;
}

// Returns true as soon as the visitor does, and false after a full walk.
bool Element::Visit(const std::function<bool(const std::shared_ptr<Element>&)>& visit)
{
    // Depth first, in document order, without recursion so that deep trees cannot overflow.
    std::vector<std::shared_ptr<Element>> stack { shared_from_this() };
    while (!stack.empty()) {
        auto element = std::move(stack.back());
        stack.pop_back();
        if (visit(element)) {
            return true;
        }
        // Pushed in reverse so that the first child is popped first. The children are read after
        // the visit, so changes the visitor makes to them count.
        for (auto it = element->_children.rbegin(); it != element->_children.rend(); ++it) {
            stack.push_back(*it);
        }
    }
    return false;
}

std::shared_ptr<UIDocument> Element::Document() const
{
    const Element* top = this;
    // Keeps the ancestor that `top` points to alive until the next one is held.
    std::shared_ptr<Element> holder;
    while (auto parent = top->_parent.lock()) {
        holder = std::move(parent);
        top = holder.get();
    }
    return top->_document.lock();
}

void Element::SetName(std::string name)
{
    // An unchanged name is skipped, as invalidating makes elements match their sheets again.
    if (name != _name) {
        _name = std::move(name);
        StyleResolver::InvalidateMatches();
    }
}

void Element::AddClass(std::string_view className)
{
    if (!HasClass(className)) {
        _classes.emplace_back(className);
        StyleResolver::InvalidateMatches();
    }
}

void Element::RemoveClass(std::string_view className)
{
    if (std::erase_if(_classes, [&](const std::string& c) { return c == className; }) > 0) {
        StyleResolver::InvalidateMatches();
    }
}

void Element::ToggleClass(std::string_view className)
{
    if (HasClass(className)) {
        RemoveClass(className);
    } else {
        AddClass(className);
    }
}

bool Element::HasClass(std::string_view className) const
{
    return std::find(_classes.begin(), _classes.end(), className) != _classes.end();
}

void Element::AddStyleSheet(std::shared_ptr<const StyleSheet> sheet)
{
    if (sheet && std::find(_styleSheets.begin(), _styleSheets.end(), sheet) == _styleSheets.end()) {
        _styleSheets.push_back(std::move(sheet));
        StyleResolver::InvalidateMatches();
    }
}

void Element::RemoveStyleSheet(const StyleSheet& sheet)
{
    if (std::erase_if(_styleSheets, [&](const auto& s) { return s.get() == &sheet; }) > 0) {
        StyleResolver::InvalidateMatches();
    }
}

// Styles are computed at each call, whereas sizes come from the last layout rectangle set.
ResolvedStyle Element::Resolved() const
{
    const InlineStyle style = StyleResolver::Compute(*this);
    ResolvedStyle resolved;
    resolved.Width = _layoutRect.Width;
    resolved.Height = _layoutRect.Height;
    resolved.Opacity = style.Opacity.value_or(1.0f);
    // Margins in percent are of the parent's width, on every side.
    const auto parent = Parent();
    // Without a parent, margins resolve against a width of 0.
    const float parentWidth = parent ? parent->_layoutRect.Width : 0.0f;
    auto margin = [parentWidth](const std::optional<Length>& length) {
        return length ? length->Resolve(parentWidth) : 0.0f;
    };
    resolved.MarginLeft = margin(style.MarginLeft);
    resolved.MarginTop = margin(style.MarginTop);
    resolved.MarginRight = margin(style.MarginRight);
    resolved.MarginBottom = margin(style.MarginBottom);
    // Unlike margins, a translation resolves against the element's own size, X by width and Y by
    // height.
    if (style.Translate) {
        resolved.Translate = { style.Translate->X.Resolve(_layoutRect.Width), style.Translate->Y.Resolve(_layoutRect.Height),
            style.Translate->Z };
    }
    if (style.Scale) {
        resolved.Scale = *style.Scale;
    }
    return resolved;
}

void Element::SetLayoutRect(const Rect& rect)
{
    if (rect == _layoutRect) {
        return;
    }
    const Rect old = _layoutRect;
    _layoutRect = rect;
    // A mere move needs no repaint, but still sends the event below.
    if (old.Width != rect.Width || old.Height != rect.Height) {
        MarkDirtyRepaint();
    }
    // Sent after the new rectangle is stored, so callbacks that query the element see the new
    // geometry.
    GeometryChangedEvent event(old, rect);
    SendEvent(event);
}

Rect Element::WorldBound() const { return ElementGeometry::PanelBox(*this); }

CallbackToken Element::AddCallback(std::type_index type, TrickleDown phase, std::function<void(EventBase&)> invoke)
{
    const std::uint64_t id = NextCallbackId();
    // Held by shared pointer, so a running dispatch's copy of the list sees the same Active flag.
    _callbacks.push_back(std::make_shared<Callback>(Callback { id, type, phase, std::move(invoke) }));
    return CallbackToken { id };
}

bool Element::UnregisterCallback(CallbackToken token)
{
    const auto it = std::find_if(_callbacks.begin(), _callbacks.end(), [&](const auto& c) { return c->Id == token.Id; });
    if (it == _callbacks.end()) {
        return false;
    }
    // A dispatch that already took the list skips it from now on.
    (*it)->Active = false;
    _callbacks.erase(it);
    return true;
}

void Element::InvokeCallbacks(EventBase& event, TrickleDown phase)
{
    // Matched by exact type: a callback registered for a base class does not receive derived
    // events.
    const std::type_index type = typeid(event);
    // A copy, because callbacks may register or unregister others. Ones added during this call
    // wait for the next event.
    const auto callbacks = _callbacks;
    for (const auto& callback : callbacks) {
        if (callback->Active && callback->Phase == phase && callback->Type == type) {
            callback->Invoke(event);
        }
    }
}

// The dispatcher gets a shared pointer, so the element must be owned by one; otherwise
// shared_from_this throws.
void Element::SendEvent(EventBase& event) { EventDispatcher::Dispatch(event, shared_from_this()); }

void Element::CapturePointer(int pointerId)
{
    if (auto document = Document()) {
        document->CapturePointer(pointerId, shared_from_this());
    }
}

void Element::ReleasePointer(int pointerId)
{
    if (auto document = Document()) {
        document->ReleasePointer(pointerId, *this);
    }
}

bool Element::HasPointerCapture(int pointerId) const
{
    const auto document = Document();
    // With no capturing element the comparison is against null and gives false.
    return document && document->PointerCaptureElement(pointerId).get() == this;
}

void Element::Paint(IPainter& painter)
{
    // Cleared before the callbacks run, so a repaint they request is not wiped out.
    _repaintPending = false;
    PaintContext context(*this, painter);
    OnGenerateVisualContent.Raise(context);
}

} // namespace Platform::UI
