#pragma once

#include "UserInterface/Kelvarra/Components/KelvarraComponent.h"

#include <memory>

namespace KelvarraUI {

// The first page (route Splash), without header and navigation bar: a tap on its background opens
// the scan page.
class SplashScreen : public KelvarraComponent {
protected:
    void OnSetup() override;

private:
    friend class Component;
    explicit SplashScreen(const std::shared_ptr<IUIBuilder>& builder);
};

} // namespace KelvarraUI
