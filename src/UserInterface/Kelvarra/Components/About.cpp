/*
 * Fills the controls of the about page from the shared UI state and writes the user's changes back
 * to it. Setup gives the checkbox and the drop-down their current values before it registers the
 * change handlers that store new ones. The theme travels as the name of its enum value: EnumName
 * turns it into text for the drop-down and ParseTheme turns the chosen text back.
 */
#include "UserInterface/Kelvarra/Components/About.h"

#include "Platform/Core/EnumName.h"
#include "Platform/UI/ChangeEvent.h"
#include "Platform/UI/ClickEvent.h"
#include "Platform/UI/DropDown.h"
#include "Platform/UI/LayoutDocument.h"
#include "Platform/UI/Toggle.h"
#include "UserInterface/Core/IRouter.h"
#include "UserInterface/Kelvarra/Components/RequiredElement.h"
#include "UserInterface/Kelvarra/Components/WebLink.h"
#include "UserInterface/Kelvarra/Theme.h"

#include <optional>

namespace KelvarraUI {

using Platform::UI::ChangeEvent;
using Platform::UI::ClickEvent;
using Platform::UI::DropDown;
using Platform::UI::Toggle;

namespace {

// Looks for an exact, case-sensitive match among the enum's names. Unknown text gives nullopt, and
// the change handler then leaves the current theme as it is.
std::optional<Theme> ParseTheme(const std::string& text)
{
    for (const auto& [theme, name] : Platform::EnumNames<Theme>::Entries) {
        if (name == text) {
            return theme;
        }
    }
    return std::nullopt;
}

} // namespace

About::About(const std::shared_ptr<IUIBuilder>& builder) : KelvarraComponent(builder)
{
    SetLayout(Platform::UI::LayoutDocument::Load("About"));
}

void About::OnSetup()
{
    const auto ui = UI();
    ui->HeaderVisible.SetValue(true);
    ui->NavigationVisible.SetValue(true);

    const auto skipOption = RequiredElement(Node(), "SkipTutorialOption");
    const auto checkbox = RequiredElement<Toggle>(skipOption, "CheckBox");
    checkbox->SetValue(ui->SkipTutorial.Value());
    const auto dropDown = RequiredElement<DropDown>(RequiredElement(Node(), "ThemeOption"), "DropDown");
    dropDown->SetValue(Platform::EnumName(ui->CurrentTheme.Value()));

    // The route is captured by value because the handler outlives this call; the option name is
    // needed only for the lookup. The router is fetched at the click, not at setup.
    const auto navigateOn = [this](const char* option, KelvarraRoutes route) {
        RegisterEvent<ClickEvent>(Node()->Q(option), [this, route](ClickEvent&) { UI()->Router()->Navigate(route); });
    };
    navigateOn("MoreInformationOption", KelvarraRoutes::About_MoreInformation);
    navigateOn("TutorialOption", KelvarraRoutes::Tutorial);
    navigateOn("PrivacyPolicyOption", KelvarraRoutes::About_PrivacyPolicy);
    RegisterEvent<ClickEvent>(Node()->Q("WebsiteOption"), [this](ClickEvent&) { WebLink::Open(WebsiteAddress); });

    // Makes the whole row a switch for the checkbox. It does not write SkipTutorial itself: that
    // is left to the change handler below, which also serves clicks on the checkbox.
    RegisterEvent<ClickEvent>(skipOption, [checkbox](ClickEvent& click) {
        // A click on the checkbox itself is the checkbox's own.
        if (click.Target() != checkbox) {
            checkbox->SetValue(!checkbox->Value());
        }
    });
    RegisterEvent<ChangeEvent<bool>>(checkbox, [this](ChangeEvent<bool>& change) {
        if (change.NewValue() != change.PreviousValue()) {
            UI()->SkipTutorial.SetValue(change.NewValue());
        }
    });
    RegisterEvent<ChangeEvent<std::string>>(dropDown, [this](ChangeEvent<std::string>& change) {
        if (change.NewValue() == change.PreviousValue()) {
            return;
        }
        // Not persisted: the app starts dark every time, and nothing applies a theme.
        if (const auto theme = ParseTheme(change.NewValue())) {
            UI()->CurrentTheme.SetValue(*theme);
        }
    });
}

} // namespace KelvarraUI
