/*
 * Connects the top bar to the shared UI state: the back button asks the router to go back, while
 * the title and the bar's visibility are bound to their signals.
 */
#include "UserInterface/Kelvarra/Components/Header.h"

#include "Platform/UI/ClickEvent.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LayoutDocument.h"
#include "UserInterface/Core/BindingExtensions.h"
#include "UserInterface/Core/IRouter.h"
#include "UserInterface/Kelvarra/Components/MissingElementError.h"

namespace KelvarraUI {

Header::Header(const std::shared_ptr<IUIBuilder>& builder) : KelvarraComponent(builder)
{
    SetLayout(Platform::UI::LayoutDocument::Load("Header"));
}

void Header::OnSetup()
{
    // Directly on the element: the header is mounted once, so there is exactly one such callback.
    MissingElementError::Require(*this, "BackButton")
        ->RegisterCallback<Platform::UI::ClickEvent>([weak = weak_from_this()](Platform::UI::ClickEvent&) {
            // The callback holds the header weakly, so it does not keep it alive, and a click
            // after its end does nothing.
            if (const auto self = weak.lock()) {
                // The cast holds because this callback is registered only by a Header, on itself.
                static_cast<Header&>(*self).UI()->Router()->Back();
            }
        });
    const auto ui = UI();
    BindingExtensions::BindText(*this, ui->PageName, Node()->Q<Platform::UI::Label>("Title"));
    BindingExtensions::BindVisible(*this, ui->HeaderVisible, Node());
}

} // namespace KelvarraUI
