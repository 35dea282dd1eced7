/*
 * Loads the "SplashScreen" layout, hides both bars of the host at setup and turns a click on the
 * element "BG" into a navigation to the scan route.
 */
#include "UserInterface/Kelvarra/Components/SplashScreen.h"

#include "Platform/UI/ClickEvent.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/LayoutDocument.h"
#include "UserInterface/Core/IRouter.h"

namespace KelvarraUI {

SplashScreen::SplashScreen(const std::shared_ptr<IUIBuilder>& builder) : KelvarraComponent(builder)
{
    SetLayout(Platform::UI::LayoutDocument::Load("SplashScreen"));
}

void SplashScreen::OnSetup()
{
    const auto ui = UI();
    // Both flags live on the host, and this page does not put them back when it is left.
    ui->HeaderVisible.SetValue(false);
    ui->NavigationVisible.SetValue(false);
    RegisterEvent<Platform::UI::ClickEvent>(Node()->Q("BG"), [this](Platform::UI::ClickEvent&) {
        UI()->Router()->Navigate(KelvarraRoutes::Scan);
    });
}

} // namespace KelvarraUI
