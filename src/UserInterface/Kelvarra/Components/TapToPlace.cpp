#include "UserInterface/Kelvarra/Components/TapToPlace.h"

#include "AR/ARState.h"
#include "AR/Story.h"
#include "Platform/UI/LayoutDocument.h"
#include "UserInterface/Core/IRouter.h"

#include <string>

namespace KelvarraUI {

TapToPlace::TapToPlace(const std::shared_ptr<IUIBuilder>& builder) : KelvarraComponent(builder)
{
    SetLayout(Platform::UI::LayoutDocument::Load("TapToPlace"));
}

void TapToPlace::OnSetup()
{
    const auto ui = UI();
    ui->HeaderVisible.SetValue(true);
    ui->NavigationVisible.SetValue(true);
    // Entered without a recognised story (only by misuse), the page has no title.
    const auto story = ui->CurrentStory.Value();
    ui->PageName.SetValue(story ? story->DisplayName : std::string());
    if (ui->ArState.Value() == KelvarraAR::ARState::Placing) {
        ui->SendToastNotification(ToastType::Loading, "Searching for surfaces", 0.0f);
    } else {
        ui->Router()->Navigate(KelvarraRoutes::Scan);
    }
}

// The current modal is the notice unless something replaced it.
void TapToPlace::OnCleanup() { UI()->CloseModal(); }

} // namespace KelvarraUI
