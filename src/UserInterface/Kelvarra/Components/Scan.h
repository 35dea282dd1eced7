#pragma once

#include "UserInterface/Core/Signal.h"
#include "UserInterface/Kelvarra/Components/KelvarraComponent.h"

#include <memory>

namespace Platform::UI {
class Element;
class ValueAnimation;
}

namespace KelvarraUI {

// The scan page (route Scan): the camera view. The first visit opens the onboarding modal; while
// the tutorial is due it sends the user there; with a usable AR session it starts scanning
// (ArState Scanning) and lifts the cover off the camera view once the camera delivers frames.
class Scan : public KelvarraComponent {
protected:
    void OnSetup() override;
    void OnCleanup() override;

private:
    friend class Component;
    explicit Scan(const std::shared_ptr<IUIBuilder>& builder);

    // The cover over the camera view; throws MissingElementError when the layout lacks it.
    std::shared_ptr<Platform::UI::Element> CameraShutter() const;
    void LiftCameraShutter();

    // Whether the AR session was usable at the last mount that tested it; kept between visits.
    Signal<bool> _arSupported { false };
    // The cover's running animation, stopped at cleanup so that it cannot undo the reset cover.
    std::shared_ptr<Platform::UI::ValueAnimation> _shutterAnimation;
};

} // namespace KelvarraUI
