#pragma once

#include <memory>
#include <typeindex>

namespace Platform::UI {
class Element;
}

namespace KelvarraUI {

// One UI event registration that a component keeps until its cleanup.
class IUIEventHandler {
public:
    virtual ~IUIEventHandler() = default;

    virtual void Setup() = 0;
    virtual void Cleanup() = 0;
    virtual std::type_index GetEventType() const = 0;
    virtual const std::shared_ptr<Platform::UI::Element>& Node() const = 0;
};

} // namespace KelvarraUI
