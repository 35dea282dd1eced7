#pragma once

#include "AR/ARState.h"
#include "AR/Story.h"
#include "Platform/Core/EnumName.h"
#include "Platform/Core/Log.h"
#include "UserInterface/Core/ComputedSignal.h"
#include "UserInterface/Core/PersistentSignal.h"
#include "UserInterface/Core/RouteEventArgs.h"
#include "UserInterface/Core/Signal.h"
#include "UserInterface/Core/UserInterface.h"
#include "UserInterface/Kelvarra/KelvarraRoutes.h"
#include "UserInterface/Kelvarra/Theme.h"
#include "UserInterface/Kelvarra/ToastType.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Platform::UI {
class UIDocument;
}

namespace KelvarraUI {

// The UI host of the main scene, holding the whole app state as signals. The screens read and
// write them; the AR side reaches ArState, CurrentStory and CameraReady through
// UIManager::Instance(). Every route change brings the route-dependent state up to date before the
// page is swapped. The signals live as long as the host.
//
// Kept in this header: the AR side casts to it from a library that does not link the screens.
class KelvarraUserInterface : public UserInterface {
public:
    static std::shared_ptr<KelvarraUserInterface> Create(std::shared_ptr<Platform::UI::UIDocument> document)
    {
        return std::shared_ptr<KelvarraUserInterface>(new KelvarraUserInterface(std::move(document)));
    }

    // Written by the route change only.
    Signal<KelvarraRoutes> CurrentRoute { KelvarraRoutes::Splash };
    Signal<bool> HeaderVisible { false };
    Signal<bool> NavigationVisible { false };
    Signal<bool> SnapButtonVisible { false };
    Signal<std::string> PageName { std::string() };
    Signal<std::string> ToastNotificationBody { std::string() };
    Signal<ToastType> ToastNotificationType { ToastType::None };
    // Seconds.
    Signal<float> ToastNotificationDelay { 3.0f };
    // Nothing applies a theme.
    Signal<Theme> CurrentTheme { Theme::Dark };
    PersistentSignal<bool> SkipTutorial { "SkipTutorial", false };
    PersistentSignal<bool> HasVisitedScanPage { "HasVisitedScanPage", false };
    PersistentSignal<bool> HasVisitedStoryPage { "HasVisitedStoryPage", false };
    // Lets a visit that comes back from the tutorial to the scan page skip it once.
    Signal<bool> SkipTutorialOverride { false };
    // True when neither SkipTutorial nor SkipTutorialOverride is.
    ComputedSignal<bool> ShouldShowTutorial {
        [this] { return !SkipTutorial.Value() && !SkipTutorialOverride.Value(); }, { SkipTutorial, SkipTutorialOverride }
    };
    // A catalogue entry, owned by the catalogue; none until the first plaque is recognised, and
    // never reset to none.
    Signal<std::shared_ptr<const KelvarraAR::Story>> CurrentStory { nullptr };
    Signal<KelvarraAR::ARState> ArState { KelvarraAR::ARState::None };
    Signal<bool> CameraReady { false };
    // The AR states that move the user to a route.
    const std::map<KelvarraAR::ARState, KelvarraRoutes> ARStateToRoute {
        { KelvarraAR::ARState::Placing, KelvarraRoutes::Scan_TapToPlace },
        { KelvarraAR::ARState::Manipulating, KelvarraRoutes::Scan_Story },
    };

    // Publishes the toast's type, text and delay (seconds; 0 keeps it until something closes it),
    // then opens a new toast modal in place of any open modal. Defined with the screens, which the
    // AR side does not link.
    void SendToastNotification(ToastType type, std::string text, float delay);

    // Declares the shell and the nine routes, follows ArState, builds into the root and shows the
    // splash page. Called once, by the UI entry object. Defined with the screens (inline here so
    // that the AR side's cast needs nothing of them).
    void Setup(IUIBuilder& builder) override { SetupShell(builder); }

protected:
    explicit KelvarraUserInterface(std::shared_ptr<Platform::UI::UIDocument> document) : UserInterface(std::move(document)) { }

    // The writes' listeners (the header's title, the AR side's reaction to None) run before the
    // page is swapped; the new page's setup may then set its own title.
    void OnRouteChanged(IRouter& sender, const RouteEventArgs& e) override
    {
        if (const auto route = e.Route.As<KelvarraRoutes>()) {
            UpdateRouteState(*route);
        } else {
            Platform::Log::Error("[KelvarraUserInterface] The route " + e.Route.Name() + " is not one of the app's routes");
        }
        UserInterface::OnRouteChanged(sender, e);
    }

private:
    void SetupShell(IUIBuilder& builder);
    // The AR states of ARStateToRoute move the user to their route, whatever route is current.
    void OnArStateChanged(KelvarraAR::ARState state);

    void UpdateRouteState(KelvarraRoutes route)
    {
        CurrentRoute.SetValue(route);
        if (route == KelvarraRoutes::Scan_TapToPlace || route == KelvarraRoutes::Scan_Story) {
            // The story routes follow a recognised plaque; entered without one they have no title.
            const auto& story = CurrentStory.Value();
            PageName.SetValue(story ? story->DisplayName : std::string());
            SkipTutorialOverride.SetValue(false);
            return;
        }
        PageName.SetValue(Platform::EnumName(route));
        if (route == KelvarraRoutes::Scan) {
            return;
        }
        ArState.SetValue(KelvarraAR::ARState::None);
        // The override survives only the moves between the tutorial and the scan page.
        if (route != KelvarraRoutes::Tutorial) {
            SkipTutorialOverride.SetValue(false);
        }
    }

    // For the life of the host.
    Platform::EventSubscription _arStateSubscription;
};

} // namespace KelvarraUI
