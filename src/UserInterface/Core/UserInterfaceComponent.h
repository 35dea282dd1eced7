#pragma once

#include "Platform/Core/SceneObject.h"

#include <memory>

namespace Platform::UI {
class UIDocument;
}

namespace KelvarraUI {

class IUserInterface;

// The scene's factory of the UI host for the scene's UI document.
class UserInterfaceComponent : public Platform::SceneObject {
public:
    virtual std::shared_ptr<IUserInterface> CreateInterface(const std::shared_ptr<Platform::UI::UIDocument>& document) = 0;

protected:
    UserInterfaceComponent() = default;
};

} // namespace KelvarraUI
