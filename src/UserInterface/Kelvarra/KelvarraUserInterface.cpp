/*
 * Builds the app's shell, opens toasts and turns AR state changes into navigation. SetupShell
 * creates the root component with the route declarations, subscribes to the AR state, builds the
 * tree and then opens the splash route. From then on a changed state is looked up in a table, and
 * the router moves to the route found there.
 */
#include "UserInterface/Kelvarra/KelvarraUserInterface.h"

#include "UserInterface/Core/IRouter.h"
#include "UserInterface/Core/IUIBuilder.h"
#include "UserInterface/Kelvarra/Components/About.h"
#include "UserInterface/Kelvarra/Components/App.h"
#include "UserInterface/Kelvarra/Components/Home.h"
#include "UserInterface/Kelvarra/Components/MoreInformation.h"
#include "UserInterface/Kelvarra/Components/PrivacyPolicy.h"
#include "UserInterface/Kelvarra/Components/Scan.h"
#include "UserInterface/Kelvarra/Components/SplashScreen.h"
#include "UserInterface/Kelvarra/Components/Story.h"
#include "UserInterface/Kelvarra/Components/TapToPlace.h"
#include "UserInterface/Kelvarra/Components/ToastNotificationModal.h"
#include "UserInterface/Kelvarra/Components/Tutorial.h"

#include <utility>

namespace KelvarraUI {

namespace {

// Holds no state: made once and reused. Every page is made and set up as its route is declared.
const ComponentCallback& DeclareRoutes()
{
    static const ComponentCallback declare = [](IUIBuilder& builder) {
        builder.Route<SplashScreen>(KelvarraRoutes::Splash)
            .Route<Home>(KelvarraRoutes::Home)
            .Route<Scan>(KelvarraRoutes::Scan)
            .Route<TapToPlace>(KelvarraRoutes::Scan_TapToPlace)
            .Route<KelvarraUI::Story>(KelvarraRoutes::Scan_Story)
            .Route<About>(KelvarraRoutes::About)
            .Route<MoreInformation>(KelvarraRoutes::About_MoreInformation)
            .Route<PrivacyPolicy>(KelvarraRoutes::About_PrivacyPolicy)
            .Route<Tutorial>(KelvarraRoutes::Tutorial);
    };
    return declare;
}

} // namespace

void KelvarraUserInterface::SendToastNotification(ToastType type, std::string text, float delay)
{
    // The open toast's bindings follow these writes before it is replaced.
    ToastNotificationType.SetValue(type);
    ToastNotificationBody.SetValue(std::move(text));
    // All three signals are written before SetModal, because the new toast reads the delay only
    // once, in its setup.
    ToastNotificationDelay.SetValue(delay);
    SetModal<ToastNotificationModal>();
}

void KelvarraUserInterface::SetupShell(IUIBuilder& builder)
{
    // The routes are handed over here and the tree is built before the first Navigate, which needs
    // the splash route to exist.
    builder.CreateComponent<App>(DeclareRoutes());
    // Not an effect: the current state routes nowhere.
    _arStateSubscription = ArState.OnChanged.Subscribe([this](const KelvarraAR::ARState& state) { OnArStateChanged(state); });
    builder.Build(RootNode());
    Router()->Navigate(KelvarraRoutes::Splash);
}

void KelvarraUserInterface::OnArStateChanged(KelvarraAR::ARState state)
{
    // A state without an entry in the table leaves the current page open. Searching with find also
    // avoids adding an entry for it.
    if (const auto route = ARStateToRoute.find(state); route != ARStateToRoute.end()) {
        Router()->Navigate(route->second);
    }
}

} // namespace KelvarraUI
