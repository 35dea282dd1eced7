/*
 * Turns declarations into a tree of builders and later mounts that tree from the top down.
 * Declaring calls create components at once, while Build mounts a builder's own component and then
 * recurses into its children. Route pages are created and registered here, but the recursion does
 * not reach them.
 */
#include "UserInterface/Core/UIBuilder.h"

#include "Platform/Core/ClassName.h"
#include "Platform/Core/Log.h"
#include "UserInterface/Core/IRouter.h"
#include "UserInterface/Core/IUserInterface.h"

#include <stdexcept>

namespace KelvarraUI {

std::shared_ptr<UIBuilder> UIBuilder::Create(const std::shared_ptr<IUserInterface>& userInterface)
{
    return std::shared_ptr<UIBuilder>(new UIBuilder(userInterface));
}

UIBuilder::UIBuilder(const std::shared_ptr<IUserInterface>& userInterface) : _userInterface(userInterface) { }

std::shared_ptr<UIBuilder> UIBuilder::CreateUIBuilderFrom(const UIBuilder& builder, const ComponentFactory& factory)
{
    // The new builder is already owned by a shared_ptr when the factory runs, because the factory
    // takes one.
    auto created = Create(builder.UserInterface());
    created->_component = factory(created);
    return created;
}

// Throws std::bad_weak_ptr if no shared_ptr owns this builder.
void UIBuilder::SetComponentFrom(const ComponentFactory& factory) { _component = factory(shared_from_this()); }

void UIBuilder::AddChildFrom(const ComponentFactory& factory, const ComponentCallback& callback)
{
    auto child = CreateUIBuilderFrom(*this, factory);
    _children.push_back(child);
    if (callback) {
        callback(*child);
    }
}

IUIBuilder& UIBuilder::InSlot(std::string_view slotName)
{
    if (_children.empty()) {
        Platform::Log::Warning("UIBuilder WARN: InSlot(\"" + std::string(slotName) + "\") called when no children present");
        return *this;
    }
    // Affects the last child only: after adding A, then B, InSlot("slot-footer") places B there
    // and leaves A's slot unset.
    _children.back()->SetTargetSlot(slotName);
    return *this;
}

void UIBuilder::RouteFrom(const RouteKey& route, const ComponentFactory& factory)
{
    const auto userInterface = UserInterface();
    if (!userInterface) {
        throw std::logic_error("A route was declared on a builder whose UI host is gone");
    }
    auto page = CreateUIBuilderFrom(*this, factory);
    _routeBuilders.push_back(page);
    const auto router = userInterface->Router();
    router->RegisterRoute(route, page->_component);
    if (!_component) {
        Platform::Log::Error("Setting route before creating component");
    }
    router->SetComponent(_component);
}

std::shared_ptr<IComponent> UIBuilder::BuildWith(const std::function<void()>& mount)
{
    if (!_component) {
        Platform::Log::Error("A builder without a component cannot be built");
        return nullptr;
    }
    // Keeps this builder alive until the closing notice, whatever mounting releases. The host is
    // likewise locked once, so both notices reach the same one.
    const auto self = shared_from_this();
    const auto userInterface = UserInterface();
    if (userInterface) {
        userInterface->NotifyDirty(self);
    }
    try {
        // The component is mounted before its children, which mount into it.
        mount();
        BuildChildren();
    } catch (...) {
        // Every dirty notice gets its clean notice, or held-back page swaps would wait for good.
        if (userInterface) {
            userInterface->NotifyClean(self);
        }
        throw;
    }
    if (userInterface) {
        userInterface->NotifyClean(self);
    }
    return _component;
}

std::shared_ptr<IComponent> UIBuilder::Build(const std::shared_ptr<Platform::UI::Element>& parent)
{
    return BuildWith([&] { _component->Mount(parent); });
}

std::shared_ptr<IComponent> UIBuilder::Build(const std::shared_ptr<IComponent>& parent)
{
    // With no slot named, the component receives an empty slot name.
    return BuildWith([&] { _component->Mount(parent, _targetSlot.value_or(std::string())); });
}

void UIBuilder::BuildChildren()
{
    if (!_component) {
        return;
    }
    for (const auto& child : _children) {
        // Each child sends its own pair of notices inside this one's: a root with two leaf
        // children gives three dirty and three clean notices, the root's clean coming last.
        child->Build(_component);
    }
}

void UIBuilder::SetTargetSlot(std::string_view slotName) { _targetSlot = std::string(slotName); }

std::string UIBuilder::GetComponentName() const
{
    return _component ? Platform::ShortClassNameOf(*_component) : std::string("UIBUILDERNAME: NO COMPONENT");
}

} // namespace KelvarraUI
