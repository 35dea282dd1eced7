#pragma once

#include "UserInterface/Core/Component.h"
#include "UserInterface/Core/ComponentCallback.h"
#include "UserInterface/Core/IComponent.h"
#include "UserInterface/Core/RouteKey.h"

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Platform::UI {
class Element;
}

namespace KelvarraUI {

class IUserInterface;

namespace Detail {

// True unless the first of the props is a ComponentCallback, which picks the callback overloads.
template <typename... Props>
struct StartsWithCallback : std::false_type { };
template <typename First, typename... Rest>
struct StartsWithCallback<First, Rest...> : std::is_convertible<std::decay_t<First>, ComponentCallback> { };

} // namespace Detail

// Declares a component tree (creating its components at once) and later builds it into the element
// tree, telling the UI host when each build begins and ends. Builders are held by std::shared_ptr.
class IUIBuilder : public std::enable_shared_from_this<IUIBuilder> {
public:
    using ComponentFactory = std::function<std::shared_ptr<IComponent>(const std::shared_ptr<IUIBuilder>& builder)>;

    virtual ~IUIBuilder() = default;

    virtual std::shared_ptr<IUserInterface> UserInterface() const = 0;

    // This builder's component becomes a new T (replacing any earlier one). Returns this builder.
    template <std::derived_from<IComponent> T, typename... Props>
        requires(!Detail::StartsWithCallback<Props...>::value)
    IUIBuilder& CreateComponent(Props&&... props)
    {
        SetComponentFrom(FactoryOf<T>(std::forward<Props>(props)...));
        return *this;
    }
    template <std::derived_from<IComponent> T, typename... Props>
    IUIBuilder& CreateComponent(const ComponentCallback& callback, Props&&... props)
    {
        SetComponentFrom(FactoryOf<T>(std::forward<Props>(props)...));
        if (callback) {
            callback(*this);
        }
        return *this;
    }

    // Declares a child T, mounted into this builder's component when it is built. Returns this
    // builder (the parent), so that InSlot names the child's slot.
    template <std::derived_from<IComponent> T, typename... Props>
        requires(!Detail::StartsWithCallback<Props...>::value)
    IUIBuilder& AddChild(Props&&... props)
    {
        AddChildFrom(FactoryOf<T>(std::forward<Props>(props)...), nullptr);
        return *this;
    }
    template <std::derived_from<IComponent> T, typename... Props>
    IUIBuilder& AddChild(const ComponentCallback& callback, Props&&... props)
    {
        AddChildFrom(FactoryOf<T>(std::forward<Props>(props)...), callback);
        return *this;
    }

    // The slot of the most recently added child.
    virtual IUIBuilder& InSlot(std::string_view slotName) = 0;

    // Creates a T page now and registers it with the host's router under the route; this builder's
    // component becomes the router's host component.
    template <std::derived_from<IComponent> T>
    IUIBuilder& Route(const RouteKey& route)
    {
        RouteFrom(route, FactoryOf<T>());
        return *this;
    }

    virtual std::shared_ptr<IComponent> Build(const std::shared_ptr<IComponent>& parent) = 0;
    virtual std::shared_ptr<IComponent> Build(const std::shared_ptr<Platform::UI::Element>& parent) = 0;
    virtual void SetTargetSlot(std::string_view slotName) = 0;
    virtual std::string GetComponentName() const = 0;

protected:
    virtual void SetComponentFrom(const ComponentFactory& factory) = 0;
    virtual void AddChildFrom(const ComponentFactory& factory, const ComponentCallback& callback) = 0;
    virtual void RouteFrom(const RouteKey& route, const ComponentFactory& factory) = 0;

    // The factory runs once, before the declaring call returns, so it may refer to the props.
    template <std::derived_from<IComponent> T, typename... Props>
    static ComponentFactory FactoryOf(Props&&... props)
    {
        return [&props...](const std::shared_ptr<IUIBuilder>& builder) -> std::shared_ptr<IComponent> {
            return Component::Create<T>(builder, std::forward<Props>(props)...);
        };
    }
};

} // namespace KelvarraUI
