#pragma once

#include "Platform/UI/Element.h"
#include "UserInterface/Kelvarra/Components/MissingElementError.h"

#include <memory>
#include <string_view>

namespace KelvarraUI {

// The first element of that name and kind inside `parent`. Throws MissingElementError when there
// is none, or when `parent` itself is missing.
template <typename T = Platform::UI::Element>
std::shared_ptr<T> RequiredElement(const std::shared_ptr<Platform::UI::Element>& parent, std::string_view name)
{
    auto element = parent ? parent->Q<T>(name) : nullptr;
    if (!element) {
        throw MissingElementError(name);
    }
    return element;
}

} // namespace KelvarraUI
