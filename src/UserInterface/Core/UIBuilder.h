#pragma once

#include "UserInterface/Core/IUIBuilder.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KelvarraUI {

// The builder of one component and its declared children. It owns its component, its child
// builders and the builders of the pages it declared routes for (the router refers to those pages);
// it refers to its host without owning it. Whoever holds the root builder keeps the tree alive.
class UIBuilder final : public IUIBuilder {
public:
    static std::shared_ptr<UIBuilder> Create(const std::shared_ptr<IUserInterface>& userInterface);

    // A new builder for the same host as `builder`, whose component is a new T.
    template <std::derived_from<IComponent> T, typename... Props>
    static std::shared_ptr<UIBuilder> CreateUIBuilder(const UIBuilder& builder, Props&&... props)
    {
        return CreateUIBuilderFrom(builder, FactoryOf<T>(std::forward<Props>(props)...));
    }

    std::shared_ptr<IUserInterface> UserInterface() const override { return _userInterface.lock(); }
    const std::shared_ptr<IComponent>& Component() const { return _component; }

    IUIBuilder& InSlot(std::string_view slotName) override;
    std::shared_ptr<IComponent> Build(const std::shared_ptr<IComponent>& parent) override;
    std::shared_ptr<IComponent> Build(const std::shared_ptr<Platform::UI::Element>& parent) override;
    void SetTargetSlot(std::string_view slotName) override;
    std::string GetComponentName() const override;

    // Builds every child builder into this builder's component, in declaration order.
    void BuildChildren();

protected:
    void SetComponentFrom(const ComponentFactory& factory) override;
    void AddChildFrom(const ComponentFactory& factory, const ComponentCallback& callback) override;
    void RouteFrom(const RouteKey& route, const ComponentFactory& factory) override;

private:
    explicit UIBuilder(const std::shared_ptr<IUserInterface>& userInterface);

    static std::shared_ptr<UIBuilder> CreateUIBuilderFrom(const UIBuilder& builder, const ComponentFactory& factory);

    // Marks the host dirty around `mount` and the children's builds, clean again however they end.
    std::shared_ptr<IComponent> BuildWith(const std::function<void()>& mount);

    std::weak_ptr<IUserInterface> _userInterface;
    std::shared_ptr<IComponent> _component;
    std::vector<std::shared_ptr<UIBuilder>> _children;
    std::optional<std::string> _targetSlot;
    std::vector<std::shared_ptr<UIBuilder>> _routeBuilders;
};

} // namespace KelvarraUI
