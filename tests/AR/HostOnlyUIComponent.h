#pragma once

#include "UserInterface/Core/UserInterfaceComponent.h"
#include "UserInterface/Kelvarra/KelvarraUserInterface.h"

#include <memory>
#include <utility>

namespace Testing {

// The main scene's factory for the AR side's tests: the app's host with its state, but a setup that
// builds no screens, so the tests play the screens' part themselves and see only the AR side's log.
class HostOnlyUIComponent final : public KelvarraUI::UserInterfaceComponent {
public:
    std::shared_ptr<KelvarraUI::IUserInterface> CreateInterface(const std::shared_ptr<Platform::UI::UIDocument>& document) override
    {
        return std::shared_ptr<Host>(new Host(document));
    }

private:
    friend class Platform::GameObject;
    HostOnlyUIComponent() = default;

    class Host final : public KelvarraUI::KelvarraUserInterface {
    public:
        explicit Host(std::shared_ptr<Platform::UI::UIDocument> document) : KelvarraUserInterface(std::move(document)) { }
        void Setup(KelvarraUI::IUIBuilder&) override { }
    };
};

} // namespace Testing
