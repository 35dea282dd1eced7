#pragma once

#include "UserInterface/Core/UserInterfaceComponent.h"

#include <memory>

namespace KelvarraUI {

// The loading scene's factory of its UI host.
class LoadingUserInterfaceComponent final : public UserInterfaceComponent {
public:
    std::shared_ptr<IUserInterface> CreateInterface(const std::shared_ptr<Platform::UI::UIDocument>& document) override;

private:
    friend class Platform::GameObject;
    LoadingUserInterfaceComponent() = default;
};

} // namespace KelvarraUI
