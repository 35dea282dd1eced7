#pragma once

#include "Platform/UI/LayoutAttributes.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Platform::UI {

class Element;

// Makes elements for the tags of layout documents. The built-in tags are "Element", "Label",
// "Button", "Toggle" and "DropDown"; custom elements register their own tag (their class name),
// and their factory reads its typed attributes. Main thread only.
class ElementFactory {
public:
    using Factory = std::function<std::shared_ptr<Element>(const LayoutAttributes&)>;

    // Replaces an earlier factory of the same tag.
    static void Register(std::string tag, Factory factory);
    static bool IsRegistered(std::string_view tag);
    // None for an unknown tag.
    static std::shared_ptr<Element> Create(std::string_view tag, const LayoutAttributes& attributes);
};

} // namespace Platform::UI
