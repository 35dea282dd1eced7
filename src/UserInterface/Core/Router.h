#pragma once

#include "UserInterface/Core/IRouter.h"

#include <map>
#include <memory>
#include <vector>

namespace KelvarraUI {

// Maps routes to their pages and announces every successful route change; it touches no element.
// It holds the pages and the host component. The history grows by one entry per navigation.
class Router final : public IRouter {
public:
    std::shared_ptr<IComponent> Component() const override { return _component; }
    void SetComponent(const std::shared_ptr<IComponent>& component) override { _component = component; }
    RouteChangedEvent& OnRouteChanged() override { return _onRouteChanged; }

    // Back to the previous history entry; nothing while the history holds fewer than three entries,
    // so the first page after the start page is the floor.
    void Back() override;
    // Records the route in the history, registered or not, then moves to it.
    void Navigate(const RouteKey& route) override;
    // The first registration of a route stays.
    void RegisterRoute(const RouteKey& route, const std::shared_ptr<IComponent>& component) override;
    void NavigateWithoutHistory(const RouteKey& route);

    const std::vector<RouteKey>& History() const { return _history; }

private:
    RouteChangedEvent _onRouteChanged;
    std::shared_ptr<IComponent> _component;
    std::shared_ptr<IComponent> _lastComponent;
    std::map<RouteKey, std::shared_ptr<IComponent>> _routes;
    std::vector<RouteKey> _history;
};

} // namespace KelvarraUI
