#pragma once

#include <stdexcept>
#include <string>

namespace KelvarraUI {

// A component was set up without a layout to clone, so it has no node to mount.
class MissingLayoutError : public std::runtime_error {
public:
    explicit MissingLayoutError(const std::string& componentName)
        : std::runtime_error("Layout is null for component " + componentName)
        , _componentName(componentName)
    {
    }

    const std::string& ComponentName() const { return _componentName; }

private:
    std::string _componentName;
};

} // namespace KelvarraUI
