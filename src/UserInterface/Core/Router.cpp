/*
 * Resolves routes to their pages, keeps the order of navigation and raises an event for each
 * successful change. Navigate and Back both end in NavigateWithoutHistory, which finds the page
 * and notifies the handlers. A page has to be registered before its route is navigated to.
 */
#include "UserInterface/Core/Router.h"

#include "Platform/Core/ClassName.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "UserInterface/Core/IComponent.h"

namespace KelvarraUI {

void Router::RegisterRoute(const RouteKey& route, const std::shared_ptr<IComponent>& component)
{
    Platform::Log::Info(Platform::Format("Registering route: {0} with component: {1}", route.Name(),
        component ? Platform::FullClassNameOf(*component) : std::string()));
    if (!_routes.try_emplace(route, component).second) {
        Platform::Log::Error(Platform::Format("Registering multiple times for route: '{0}'", route.Name()));
    }
}

void Router::Navigate(const RouteKey& route)
{
    _history.push_back(route);
    NavigateWithoutHistory(route);
}

void Router::NavigateWithoutHistory(const RouteKey& route)
{
    const auto found = _routes.find(route);
    if (found == _routes.end()) {
        Platform::Log::Error(Platform::Format("Route has not been registered: '{0}'", route.Name()));
        return;
    }
    const RouteEventArgs change(found->second, _lastComponent, route);
    // Set before any handler runs, so a handler that navigates again starts from the new page.
    _lastComponent = found->second;
    _onRouteChanged.Raise(*this, change);
}

void Router::Back()
{
    if (_history.size() < 3) {
        return;
    }
    _history.pop_back();
    // A copy, since a handler may call Navigate, whose push_back can reallocate the history. From
    // A, B, C this pops C and shows B; another Back then finds two entries and does nothing.
    const RouteKey previous = _history.back();
    NavigateWithoutHistory(previous);
}

} // namespace KelvarraUI
