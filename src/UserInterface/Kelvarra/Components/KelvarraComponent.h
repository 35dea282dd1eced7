#pragma once

#include "Platform/Core/ClassName.h"
#include "UserInterface/Core/Component.h"
#include "UserInterface/Kelvarra/Components/WrongUserInterfaceError.h"
#include "UserInterface/Kelvarra/KelvarraUserInterface.h"

#include <memory>

namespace KelvarraUI {

// The base of the app's pages, shell parts, toast modal and loading screen: typed access to the
// app's UI host.
class KelvarraComponent : public Component {
protected:
    explicit KelvarraComponent(const std::shared_ptr<IUIBuilder>& builder) : Component(builder) { }

    // The component's host as the app's host. Throws WrongUserInterfaceError under any other host.
    std::shared_ptr<KelvarraUserInterface> UI() const
    {
        auto host = std::dynamic_pointer_cast<KelvarraUserInterface>(UserInterface());
        if (!host) {
            throw WrongUserInterfaceError(Platform::ShortClassNameOf(*this));
        }
        return host;
    }
};

} // namespace KelvarraUI
