#pragma once

#include "UserInterface/Core/Component.h"

#include <memory>

namespace KelvarraUI {

// The main scene's shell: the header and the navigation bar in their slots around the page area
// ("slot-router"). Made once by the host's setup; it stays mounted for the life of the UI.
class App : public Component {
private:
    friend class Component;
    explicit App(const std::shared_ptr<IUIBuilder>& builder);
};

} // namespace KelvarraUI
