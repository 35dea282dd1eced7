#pragma once

#include "Platform/Core/AsyncTask.h"
#include "Platform/Core/Event.h"
#include "UserInterface/Core/ComputedSignal.h"
#include "UserInterface/Core/Signal.h"
#include "UserInterface/Kelvarra/Components/KelvarraComponent.h"
#include "UserInterface/Kelvarra/KelvarraRoutes.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TakeSnap;

namespace Platform::UI {
class Element;
}

namespace KelvarraUI {

// The shell's bottom bar: the home, scan and about buttons, the current section's button marked
// "selected" with a highlight sliding under it, and the screenshot button that opens out on the
// story page. It owns the screenshot service, asks for the gallery permission once at start-up and
// reports every screenshot with a toast. Mounted once for the life of the UI.
class Navigation : public KelvarraComponent {
protected:
    void OnInitialize() override;
    void OnSetup() override;
    void OnCleanup() override;

private:
    friend class Component;
    explicit Navigation(const std::shared_ptr<IUIBuilder>& builder);

    Platform::AsyncTask<> InitAsync();
    void SendToastNotification(bool success, const std::optional<std::string>& path);
    void UpdateBGPosition();
    // None for a route without a navigation button.
    const std::string* ButtonNameOf(KelvarraRoutes route) const;

    std::shared_ptr<TakeSnap> _snap;
    // The gallery write permission was granted; set once, when the answer arrives.
    Signal<bool> _snapPermissions { false };
    // The last route that has a navigation button; none until the first one.
    std::unique_ptr<ComputedSignal<std::optional<KelvarraRoutes>>> _currentRoute;
    // The navigation buttons, in the order every loop over them runs.
    const std::vector<std::pair<KelvarraRoutes, std::string>> _pageToButtonName {
        { KelvarraRoutes::Home, "HomeButton" },
        { KelvarraRoutes::Scan, "ScanButton" },
        { KelvarraRoutes::About, "AboutButton" },
    };
    Platform::EventSubscription _screenshotSaved;
};

} // namespace KelvarraUI
