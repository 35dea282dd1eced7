#pragma once

#include "UserInterface/Core/UserInterface.h"

#include <memory>
#include <utility>

namespace KelvarraUI {

// The loading scene's UI host: its only component is the loading screen; it has no routes.
class LoadingUserInterface final : public UserInterface {
public:
    static std::shared_ptr<LoadingUserInterface> Create(std::shared_ptr<Platform::UI::UIDocument> document)
    {
        return std::shared_ptr<LoadingUserInterface>(new LoadingUserInterface(std::move(document)));
    }

    void Setup(IUIBuilder& builder) override;

protected:
    void OnRouteChanged(IRouter& sender, const RouteEventArgs& e) override { UserInterface::OnRouteChanged(sender, e); }

private:
    explicit LoadingUserInterface(std::shared_ptr<Platform::UI::UIDocument> document) : UserInterface(std::move(document)) { }
};

} // namespace KelvarraUI
