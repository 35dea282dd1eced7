#pragma once

#include <stdexcept>
#include <string>

namespace KelvarraUI {

// An app screen asked for the app's UI host while it stands under another host, or under none.
class WrongUserInterfaceError : public std::logic_error {
public:
    explicit WrongUserInterfaceError(const std::string& componentName)
        : std::logic_error("The component " + componentName + " is not hosted by a KelvarraUserInterface")
    {
    }
};

} // namespace KelvarraUI
