#pragma once

#include "UserInterface/Core/UserInterfaceComponent.h"
#include "UserInterface/Kelvarra/KelvarraUserInterface.h"

#include <memory>

namespace KelvarraUI {

// The main scene's factory of the app's UI host.
class KelvarraUIComponent final : public UserInterfaceComponent {
public:
    std::shared_ptr<IUserInterface> CreateInterface(const std::shared_ptr<Platform::UI::UIDocument>& document) override
    {
        return KelvarraUserInterface::Create(document);
    }

private:
    friend class Platform::GameObject;
    KelvarraUIComponent() = default;
};

} // namespace KelvarraUI
