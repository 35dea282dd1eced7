#pragma once

#include "Platform/Core/Event.h"
#include "Platform/UI/CallbackToken.h"
#include "Platform/UI/ComputedStyleCache.h"
#include "Platform/UI/EventPhase.h"
#include "Platform/UI/InlineStyle.h"
#include "Platform/UI/PaintContext.h"
#include "Platform/UI/Rect.h"
#include "Platform/UI/ResolvedStyle.h"
#include "Platform/UI/StyleKeywords.h"

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Platform::UI {

class EventBase;
class IPainter;
class StyleSheet;
class UIDocument;

// A node of the retained UI tree. Elements are always held by std::shared_ptr: a parent owns its
// children, a child knows its parent weakly. Make them with Element::Create<T>(...); subclasses keep
// their constructors protected and declare `friend class Platform::UI::Element;`.
class Element : public std::enable_shared_from_this<Element> {
public:
    template <typename T = Element, typename... Args>
    static std::shared_ptr<T> Create(Args&&... args)
    {
        static_assert(std::is_base_of_v<Element, T>);
        return std::shared_ptr<T>(new T(std::forward<Args>(args)...));
    }

    virtual ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name);

    // --- Hierarchy --------------------------------------------------------------------------
    std::shared_ptr<Element> Parent() const { return _parent.lock(); }
    const std::vector<std::shared_ptr<Element>>& Children() const { return _children; }
    std::size_t ChildCount() const { return _children.size(); }
    // None past the end.
    std::shared_ptr<Element> ChildAt(std::size_t index) const;
    std::optional<std::size_t> IndexOf(const Element& child) const;

    // Appends as the last child, taking the child from its old parent. Adding none, the element
    // itself, one of its ancestors or a document's root is refused with an error line.
    void Add(std::shared_ptr<Element> child);
    // As Add, at `index` (clamped to the child count) of the list without the child.
    void Insert(std::size_t index, std::shared_ptr<Element> child);
    // Detaches the element from its parent; nothing happens without one.
    void RemoveFromHierarchy();
    // Detaches every child.
    void Clear();
    // Becomes its parent's last child, drawn and picked above its siblings.
    void BringToFront();
    // True for the element itself and its descendants.
    bool Contains(const Element& other) const;

    // The first element of that name (and type), depth first in document order, the element itself
    // included.
    template <typename T = Element>
    std::shared_ptr<T> Q(std::string_view name)
    {
        std::shared_ptr<T> found;
        Visit([&](const std::shared_ptr<Element>& element) {
            if (element->_name == name) {
                found = std::dynamic_pointer_cast<T>(element);
            }
            return found != nullptr;
        });
        return found;
    }
    // Every element of that name (and type), in the same order.
    template <typename T = Element>
    std::vector<std::shared_ptr<T>> Query(std::string_view name)
    {
        std::vector<std::shared_ptr<T>> found;
        Visit([&](const std::shared_ptr<Element>& element) {
            if (element->_name == name) {
                if (auto typed = std::dynamic_pointer_cast<T>(element)) {
                    found.push_back(std::move(typed));
                }
            }
            return false;
        });
        return found;
    }

    // The document whose tree holds the element; none while it is detached from every document.
    std::shared_ptr<UIDocument> Document() const;

    // --- Style classes ----------------------------------------------------------------------
    void AddClass(std::string_view className);
    void RemoveClass(std::string_view className);
    void ToggleClass(std::string_view className);
    bool HasClass(std::string_view className) const;
    // In the order they were added.
    const std::vector<std::string>& Classes() const { return _classes; }

    // --- Style ------------------------------------------------------------------------------
    // The element's own inline style; StyleResolver::Compute gives the effective one.
    InlineStyle& Style() { return _style; }
    const InlineStyle& Style() const { return _style; }
    // From the effective style, with sizes from the last layout pass.
    ResolvedStyle Resolved() const;

    // Sheets whose rules style the element and its descendants, in the order added; a later sheet
    // wins over an earlier one, and an element's own over its ancestors', at equal specificity.
    // Adding none or a sheet the element has already does nothing.
    void AddStyleSheet(std::shared_ptr<const StyleSheet> sheet);
    void RemoveStyleSheet(const StyleSheet& sheet);
    const std::vector<std::shared_ptr<const StyleSheet>>& StyleSheets() const { return _styleSheets; }

    PickingMode GetPickingMode() const { return _pickingMode; }
    void SetPickingMode(PickingMode mode) { _pickingMode = mode; }

    // Any object the layout or the code attaches (a story asset, for instance).
    const std::any& DataSource() const { return _dataSource; }
    void SetDataSource(std::any dataSource) { _dataSource = std::move(dataSource); }

    // --- Geometry ---------------------------------------------------------------------------
    // The rectangle of the last layout pass, relative to the parent.
    const Rect& LayoutRect() const { return _layoutRect; }
    // For tests and custom layouts: sets the rectangle and sends a geometry-changed event when it
    // differs.
    void SetLayoutRect(const Rect& rect);
    // The element's own box in its own pixels.
    Rect ContentRect() const { return { 0, 0, _layoutRect.Width, _layoutRect.Height }; }
    // The box in panel pixels as the screen draws it: translation and scale included.
    Rect WorldBound() const;

    // --- Events -----------------------------------------------------------------------------
    template <typename TEvent>
    CallbackToken RegisterCallback(std::function<void(TEvent&)> callback, TrickleDown phase = TrickleDown::NoTrickleDown)
    {
        static_assert(std::is_base_of_v<EventBase, TEvent>);
        return AddCallback(typeid(TEvent), phase,
            [callback = std::move(callback)](EventBase& event) { callback(static_cast<TEvent&>(event)); });
    }
    // Removes exactly that registration; false when it is not (or no longer) registered here.
    bool UnregisterCallback(CallbackToken token);
    std::size_t CallbackCount() const { return _callbacks.size(); }
    // Dispatches the event with this element as its target.
    void SendEvent(EventBase& event);

    // While captured, the document sends that pointer's events to this element. Capture needs the
    // element to be in a document; it ends with a pointer up or cancel, a release, or when the
    // element leaves the document.
    void CapturePointer(int pointerId);
    void ReleasePointer(int pointerId);
    bool HasPointerCapture(int pointerId) const;

    // --- Painting ---------------------------------------------------------------------------
    Platform::Event<PaintContext&> OnGenerateVisualContent;
    // Asks for the content to be generated again; also set when the laid-out size changes.
    void MarkDirtyRepaint() { _repaintPending = true; }
    bool IsRepaintPending() const { return _repaintPending; }
    // Generates the content into the painter, in the element's own pixels.
    void Paint(IPainter& painter);

    // A bindable property changed; the argument is the property's identifier.
    Platform::Event<std::string_view> OnPropertyChanged;

protected:
    Element() = default;

    void NotifyPropertyChanged(std::string_view property) { OnPropertyChanged.Raise(property); }

private:
    friend class EventDispatcher;
    friend class LayoutEngine;
    friend class StyleResolver;
    friend class UIDocument;

    struct Callback {
        std::uint64_t Id { 0 };
        std::type_index Type;
        TrickleDown Phase { TrickleDown::NoTrickleDown };
        std::function<void(EventBase&)> Invoke;
        bool Active { true };
    };

    CallbackToken AddCallback(std::type_index type, TrickleDown phase, std::function<void(EventBase&)> invoke);
    // Runs this element's callbacks for the event's type and the given phase, in registration order.
    void InvokeCallbacks(EventBase& event, TrickleDown phase);
    // Stops at the first element for which `visit` returns true.
    bool Visit(const std::function<bool(const std::shared_ptr<Element>&)>& visit);
    bool Attach(std::shared_ptr<Element>& child, std::optional<std::size_t> index);
    void DetachChild(const Element& child);
    // Ends what a document holds for a subtree that has just left it.
    static void LeftDocument(const std::shared_ptr<UIDocument>& document, const Element& subtree);

    std::string _name;
    std::weak_ptr<Element> _parent;
    std::vector<std::shared_ptr<Element>> _children;
    std::vector<std::string> _classes;
    InlineStyle _style;
    std::vector<std::shared_ptr<const StyleSheet>> _styleSheets;
    mutable ComputedStyleCache _computedStyle;
    PickingMode _pickingMode { PickingMode::Position };
    std::any _dataSource;
    Rect _layoutRect;
    std::vector<std::shared_ptr<Callback>> _callbacks;
    bool _repaintPending { false };
    // Set only on a document's root element.
    std::weak_ptr<UIDocument> _document;
};

} // namespace Platform::UI
