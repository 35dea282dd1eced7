#pragma once

#include "Platform/Core/Event.h"
#include "UserInterface/Core/RouteEventArgs.h"
#include "UserInterface/Core/RouteKey.h"

#include <memory>

namespace KelvarraUI {

class IComponent;
class IRouter;

// Handlers receive the router as sender and the change.
using RouteChangedEvent = Platform::Event<IRouter&, const RouteEventArgs&>;

// The route table keyed by enum values, with the history of navigations.
class IRouter {
public:
    virtual ~IRouter() = default;

    // The component whose "slot-router" receives the pages.
    virtual std::shared_ptr<IComponent> Component() const = 0;
    virtual void SetComponent(const std::shared_ptr<IComponent>& component) = 0;
    virtual RouteChangedEvent& OnRouteChanged() = 0;
    virtual void Back() = 0;
    virtual void Navigate(const RouteKey& route) = 0;
    virtual void RegisterRoute(const RouteKey& route, const std::shared_ptr<IComponent>& component) = 0;
};

} // namespace KelvarraUI
