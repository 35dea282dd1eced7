#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace KelvarraUI {

// A page needs an element that its layout does not hold. Thrown from a hook, it stops the hook at
// that step and the framework logs it.
class MissingElementError : public std::runtime_error {
public:
    explicit MissingElementError(std::string_view elementName)
        : std::runtime_error("The layout holds no element '" + std::string(elementName) + "' of the kind needed")
    {
    }
};

} // namespace KelvarraUI
