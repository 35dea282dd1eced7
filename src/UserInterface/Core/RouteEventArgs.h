#pragma once

#include "UserInterface/Core/RouteKey.h"

#include <memory>
#include <utility>

namespace KelvarraUI {

class IComponent;

// One route change: the page of the route navigated to, the page shown before (none at the first
// change) and the route.
struct RouteEventArgs {
    RouteEventArgs(std::shared_ptr<IComponent> component, std::shared_ptr<IComponent> lastComponent, RouteKey route)
        : Component(std::move(component))
        , LastComponent(std::move(lastComponent))
        , Route(std::move(route))
    {
    }

    std::shared_ptr<IComponent> Component;
    std::shared_ptr<IComponent> LastComponent;
    RouteKey Route;
};

} // namespace KelvarraUI
