#pragma once

#include "Platform/UI/EventBase.h"
#include "UserInterface/Core/IUIEventHandler.h"
#include "UserInterface/Core/UIEventHandler.h"

#include <concepts>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Platform::UI {
class Element;
}

namespace KelvarraUI {

class Component;
class IUIBuilder;
class IUserInterface;

// What builders, the router and the UI host see of a component. Components are always held by
// std::shared_ptr (made by Component::Create<T>).
class IComponent : public std::enable_shared_from_this<IComponent> {
public:
    using ElementPtr = std::shared_ptr<Platform::UI::Element>;

    virtual ~IComponent() = default;

    virtual void Setup() = 0;
    // Each returns the component's node.
    virtual ElementPtr Mount(const ElementPtr& parent) = 0;
    virtual ElementPtr Mount(const std::shared_ptr<IComponent>& parent) = 0;
    // An empty slot name is the parent's default slot.
    virtual ElementPtr Mount(const std::shared_ptr<IComponent>& parent, std::string_view slotName) = 0;
    virtual void Clear() = 0;
    virtual void Cleanup() = 0;
    virtual void OnSetup() = 0;
    virtual void OnCleanup() = 0;
    virtual void OnInitialize() = 0;
    virtual void RemoveSelf() = 0;
    virtual void Remove(const std::shared_ptr<IComponent>& child) = 0;
    virtual void Remove(std::string_view slotName) = 0;

    // At most one registration per element and event type: a new one replaces the old.
    template <std::derived_from<Platform::UI::EventBase> TEventType>
    void RegisterEvent(const ElementPtr& node, std::function<void(TEventType&)> callback)
    {
        RegisterEventHandler(std::make_unique<UIEventHandler<TEventType>>(node, std::move(callback)));
    }

    virtual ElementPtr GetSlot(std::string_view slotName) = 0;
    // Child components mounted into this component's slots, in mount order.
    virtual const std::vector<std::shared_ptr<IComponent>>& Children() const = 0;
    virtual std::shared_ptr<IUIBuilder> Builder() const = 0;
    virtual void SetBuilder(const std::shared_ptr<IUIBuilder>& builder) = 0;
    virtual const ElementPtr& Node() const = 0;
    virtual std::shared_ptr<IUserInterface> UserInterface() const = 0;
    virtual void SetUserInterface(const std::shared_ptr<IUserInterface>& userInterface) = 0;
    virtual ElementPtr DefaultSlot() const = 0;

protected:
    virtual void RegisterEventHandler(std::unique_ptr<IUIEventHandler> handler) = 0;

private:
    // Mounting into a parent and removal change the parent's Children through these.
    friend class Component;
    virtual void AdoptChild(const std::shared_ptr<IComponent>& child) = 0;
    virtual void ReleaseChild(const IComponent& child) = 0;
};

} // namespace KelvarraUI
