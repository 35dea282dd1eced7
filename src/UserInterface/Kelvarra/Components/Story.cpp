/*
 * Copies the current story's name into the host's title at setup, then, depending on the AR state,
 * either shows the screenshot button or leaves for the scan route.
 */
#include "UserInterface/Kelvarra/Components/Story.h"

#include "AR/ARState.h"
#include "AR/Story.h"
#include "Platform/UI/LayoutDocument.h"
#include "UserInterface/Core/IRouter.h"

#include <string>

namespace KelvarraUI {

Story::Story(const std::shared_ptr<IUIBuilder>& builder) : KelvarraComponent(builder)
{
    SetLayout(Platform::UI::LayoutDocument::Load("Story"));
}

void Story::OnSetup()
{
    const auto ui = UI();
    ui->HeaderVisible.SetValue(true);
    ui->NavigationVisible.SetValue(true);
    // Entered without a recognised story (only by misuse), the page has no title.
    const auto story = ui->CurrentStory.Value();
    ui->PageName.SetValue(story ? story->DisplayName : std::string());
    // Read once, not bound: a state change after setup is not handled by this page.
    if (ui->ArState.Value() == KelvarraAR::ARState::Manipulating) {
        ui->SnapButtonVisible.SetValue(true);
    } else {
        ui->Router()->Navigate(KelvarraRoutes::Scan);
    }
}

// Written without a test, so it also holds after a setup that never showed the button.
void Story::OnCleanup() { UI()->SnapButtonVisible.SetValue(false); }

} // namespace KelvarraUI
