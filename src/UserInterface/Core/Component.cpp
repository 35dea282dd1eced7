/*
 * Runs a component through setup, mounting, cleanup and layout changes. Create and Mount both go
 * through Setup, which returns early while the layout is unchanged, so a remount reuses the same
 * node. Removal runs down the tree: RemoveSelf calls Cleanup, whose Clear calls RemoveSelf on the
 * children. A new layout goes through Rebuild, which has the builder build again into the same
 * parent element.
 */
#include "UserInterface/Core/Component.h"

#include "Platform/Core/ClassName.h"
#include "Platform/Core/ExceptionText.h"
#include "Platform/Core/Format.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/LayoutDocument.h"
#include "UserInterface/Core/IUIBuilder.h"
#include "UserInterface/Core/MissingLayoutError.h"

#include <algorithm>
#include <exception>

namespace KelvarraUI {

namespace {

constexpr std::string_view DefaultSlotName = "slot-default";

// Clears the flag however the scope ends.
class FlagScope {
public:
    // The destructor sets false instead of restoring the earlier value, so scopes on one flag must
    // not nest; Rebuild returns early while its flag is set.
    explicit FlagScope(bool& flag) : _flag(flag) { _flag = true; }
    ~FlagScope() { _flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& _flag;
};

} // namespace

Component::Component(const std::shared_ptr<IUIBuilder>& builder)
    : _userInterface(builder ? builder->UserInterface() : nullptr)
    , _builder(builder)
{
}

Component::~Component() = default;

std::string Component::ClassName() const { return Platform::ShortClassNameOf(*this); }

void Component::Setup()
{
    if (!_layout) {
        Platform::Log::Error("Layout is null for component " + ClassName());
        // Nothing could be mounted without a node; the caller learns why instead of meeting a null.
        throw MissingLayoutError(ClassName());
    }
    // Create has already run Setup when Mount calls it again; returning here keeps the cloned tree
    // and any elements that OnInitialize looked up in it.
    if (_layout == _layoutOnLastSetup && _node) {
        return;
    }
    Platform::Log::Info("Setting up Component " + ClassName());
    _node = _layout->CloneTree();
    _node->SetName(ClassName());
    _layoutOnLastSetup = _layout;

    auto& style = _node->Style();
    style.Position = Platform::UI::PositionStyle::Relative;
    style.Width = Platform::UI::Length::Auto();
    style.Height = Platform::UI::Length::Auto();
    style.FlexGrow = 1.0f;
    style.FlexShrink = 1.0f;
    _node->SetPickingMode(Platform::UI::PickingMode::Ignore);

    // Runs once per component, not once per clone: after a layout change the new node gets no
    // second OnInitialize.
    if (!_hasInitialized) {
        // Not guarded: the creator of the component sees the failure.
        OnInitialize();
        _hasInitialized = true;
    }
}

IComponent::ElementPtr Component::Mount(const ElementPtr& parent)
{
    Setup();
    parent->Add(_node);
    try {
        // Runs on every mount, so effects and events dropped by Cleanup can be registered again
        // here. If it throws, the node stays mounted and is still returned.
        OnSetup();
    } catch (...) {
        Platform::Log::Error(Platform::Format("There was an error setting up component {0}: {1}", ClassName(),
            Platform::ExceptionDescription(std::current_exception())));
    }
    return _node;
}

IComponent::ElementPtr Component::Mount(const std::shared_ptr<IComponent>& parent) { return Mount(parent, {}); }

IComponent::ElementPtr Component::Mount(const std::shared_ptr<IComponent>& parent, std::string_view slotName)
{
    _parent = parent;
    parent->AdoptChild(shared_from_this());
    return Mount(parent->GetSlot(slotName));
}

void Component::Clear()
{
    // Iterates over a copy, because each child's RemoveSelf calls ReleaseChild, which erases from
    // _children.
    const auto children = _children;
    for (const auto& child : children) {
        child->RemoveSelf();
    }
}

void Component::Cleanup()
{
    // The exchange empties the member list before the loop, so a repeated Cleanup finds nothing to
    // undo twice, and a handler registered meanwhile lands in the fresh list.
    for (const auto& handler : std::exchange(_uiEventHandlers, {})) {
        handler->Cleanup();
    }
    for (const auto& action : std::exchange(_cleanupActions, {})) {
        action();
    }
    Clear();
    try {
        // By now the bindings and event handlers are gone and the children are removed, so an
        // override cannot rely on them.
        OnCleanup();
    } catch (...) {
        Platform::Log::Error(Platform::Format("There was an error cleaning up component {0}: {1}", ClassName(),
            Platform::ExceptionDescription(std::current_exception())));
    }
}

void Component::RemoveSelf()
{
    // The parent's list may hold the last reference to this component.
    const auto self = shared_from_this();
    Cleanup();
    if (const auto parent = _parent.lock()) {
        parent->ReleaseChild(*this);
    }
    _parent.reset();
    // Only detaches the node; _node keeps it for the next mount.
    if (_node) {
        _node->RemoveFromHierarchy();
    }
}

void Component::Remove(const std::shared_ptr<IComponent>& child)
{
    if (!child || std::find(_children.begin(), _children.end(), child) == _children.end()) {
        Platform::Log::Error("[ComponentError] Trying to remove child component that is not present.");
        return;
    }
    child->RemoveSelf();
}

void Component::Remove(std::string_view slotName)
{
    const auto slot = GetSlot(slotName);
    // GetSlot falls back to the default slot for an unknown name, so without this check a mistyped
    // name would empty the default slot. An empty name and "slot-default" itself are refused too,
    // and before Setup both sides are null, so a null slot never reaches Clear.
    if (slot == DefaultSlot()) {
        Platform::Log::Error("[Component] Trying to clear slot that does not exist");
        return;
    }
    slot->Clear();
}

IComponent::ElementPtr Component::DefaultSlot() const
{
    // Null until Setup has cloned a layout, so a parent must be set up before children are mounted
    // into it.
    if (!_node) {
        return nullptr;
    }
    auto slot = _node->Q(DefaultSlotName);
    // A layout without a "slot-default" element takes its children directly in the root node.
    return slot ? slot : _node;
}

IComponent::ElementPtr Component::GetSlot(std::string_view slotName)
{
    if (slotName.empty()) {
        return DefaultSlot();
    }
    if (_node) {
        if (auto slot = _node->Q(slotName)) {
            return slot;
        }
    }
    Platform::Log::Warning("Slot '" + std::string(slotName) + "' not found on " + ClassName());
    return DefaultSlot();
}

void Component::RegisterEventHandler(std::unique_ptr<IUIEventHandler> handler)
{
    if (!handler || !handler->Node()) {
        Platform::Log::Error("Trying to setup event handler for null node");
        return;
    }
    // Both node and event type must match: a second handler for the same event on one element
    // replaces the first, while other events on that element keep theirs.
    const auto same = std::find_if(_uiEventHandlers.begin(), _uiEventHandlers.end(), [&](const auto& existing) {
        return existing->Node() == handler->Node() && existing->GetEventType() == handler->GetEventType();
    });
    if (same != _uiEventHandlers.end()) {
        (*same)->Cleanup();
        _uiEventHandlers.erase(same);
    }
    handler->Setup();
    _uiEventHandlers.push_back(std::move(handler));
}

void Component::AdoptChild(const std::shared_ptr<IComponent>& child)
{
    // A rebuilt parent mounts its children again; each stays in the list once.
    if (std::find(_children.begin(), _children.end(), child) == _children.end()) {
        _children.push_back(child);
    }
}

void Component::ReleaseChild(const IComponent& child)
{
    // Compares addresses, since the caller passes only a reference; a child that is not listed
    // changes nothing.
    std::erase_if(_children, [&](const auto& c) { return c.get() == &child; });
}

void Component::AddCleanup(Platform::EventSubscription subscription)
{
    _cleanupActions.push_back([subscription = std::move(subscription)]() mutable { subscription.Unsubscribe(); });
}

void Component::SetLayout(std::shared_ptr<const Platform::UI::LayoutDocument> layout)
{
    // _layoutOnLastSetup still holds the old layout, and that difference makes the next Setup
    // clone again.
    _layout = std::move(layout);
    Rebuild();
}

void Component::Rebuild()
{
    // A SetLayout call made during a rebuild stores its layout and stops here instead of starting
    // a nested rebuild.
    if (_isRebuilding || !_node) {
        return;
    }
    // Read before the node is detached below, as the detached node no longer leads to the element
    // to build into.
    const auto parent = _node->Parent();
    const auto builder = Builder();
    // Not mounted (or no builder to mount with): the next mount clones the new layout.
    if (!parent || !builder) {
        return;
    }
    FlagScope rebuilding(_isRebuilding);
    // Takes the old tree off the screen; _node still points to it until Setup clones the new
    // layout.
    _node->RemoveFromHierarchy();
    builder->Build(parent);
}

} // namespace KelvarraUI
