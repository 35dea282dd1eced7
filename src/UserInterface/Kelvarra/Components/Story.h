#pragma once

#include "UserInterface/Kelvarra/Components/KelvarraComponent.h"

#include <memory>

namespace KelvarraUI {

// The story page (route Scan_Story), shown while the placed object can be moved: titled with the
// story, with the navigation bar's screenshot button open while it is mounted. Entered while the AR
// side is not manipulating, it moves on to the scan page.
class Story : public KelvarraComponent {
protected:
    void OnSetup() override;
    void OnCleanup() override;

private:
    friend class Component;
    explicit Story(const std::shared_ptr<IUIBuilder>& builder);
};

} // namespace KelvarraUI
