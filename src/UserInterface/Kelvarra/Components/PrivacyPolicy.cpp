/*
 * Loads a fixed layout and, on each mount, asks the host for the header, the navigation bar and
 * the page's title.
 */
#include "UserInterface/Kelvarra/Components/PrivacyPolicy.h"

#include "Platform/UI/LayoutDocument.h"

namespace KelvarraUI {

PrivacyPolicy::PrivacyPolicy(const std::shared_ptr<IUIBuilder>& builder) : KelvarraComponent(builder)
{
    SetLayout(Platform::UI::LayoutDocument::Load("PrivacyPolicy"));
}

void PrivacyPolicy::OnSetup()
{
    const auto ui = UI();
    ui->HeaderVisible.SetValue(true);
    ui->NavigationVisible.SetValue(true);
    ui->PageName.SetValue("Privacy Policy");
}

} // namespace KelvarraUI
