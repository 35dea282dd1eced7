#pragma once

#include "Platform/Core/ClassName.h"
#include "Platform/UI/Element.h"
#include "UserInterface/Core/IComponent.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace KelvarraUI {

// A component's layout lacks an element that the component cannot do without. Thrown from a hook,
// it ends that hook, and the framework logs it with the component's name.
class MissingElementError : public std::runtime_error {
public:
    MissingElementError(const std::string& componentName, std::string_view elementName)
        : std::runtime_error("The layout of " + componentName + " has no element " + std::string(elementName))
    {
    }
    explicit MissingElementError(std::string_view elementName)
        : std::runtime_error("The layout holds no element '" + std::string(elementName) + "' of the kind needed")
    {
    }

    // The element of that name (and type) in the component's node; throws when there is none.
    template <typename T = Platform::UI::Element>
    static std::shared_ptr<T> Require(const IComponent& component, std::string_view elementName)
    {
        const auto& node = component.Node();
        auto element = node ? node->Q<T>(elementName) : nullptr;
        if (!element) {
            throw MissingElementError(Platform::ShortClassNameOf(component), elementName);
        }
        return element;
    }
};

} // namespace KelvarraUI
