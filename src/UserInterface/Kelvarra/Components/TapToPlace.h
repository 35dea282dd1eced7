#pragma once

#include "UserInterface/Kelvarra/Components/KelvarraComponent.h"

#include <memory>

namespace KelvarraUI {

// The page (route Scan_TapToPlace) shown while the recognised story's object waits to be placed:
// titled with the story, with the notice "Searching for surfaces" until the page is left. Entered
// while the AR side is not placing, it moves on to the scan page.
class TapToPlace : public KelvarraComponent {
protected:
    void OnSetup() override;
    void OnCleanup() override;

private:
    friend class Component;
    explicit TapToPlace(const std::shared_ptr<IUIBuilder>& builder);
};

} // namespace KelvarraUI
