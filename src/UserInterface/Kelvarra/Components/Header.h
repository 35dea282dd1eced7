#pragma once

#include "UserInterface/Kelvarra/Components/KelvarraComponent.h"

#include <memory>

namespace KelvarraUI {

// The shell's top bar: the page title and a back button, shown while HeaderVisible is true.
// Mounted once for the life of the UI.
class Header : public KelvarraComponent {
protected:
    void OnSetup() override;

private:
    friend class Component;
    explicit Header(const std::shared_ptr<IUIBuilder>& builder);
};

} // namespace KelvarraUI
