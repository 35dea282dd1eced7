/*
 * Passes the given document on to LoadingUserInterface::Create and returns the new host as the
 * general interface type.
 */
#include "UserInterface/Kelvarra/LoadingUserInterfaceComponent.h"

#include "UserInterface/Kelvarra/LoadingUserInterface.h"

namespace KelvarraUI {

std::shared_ptr<IUserInterface> LoadingUserInterfaceComponent::CreateInterface(const std::shared_ptr<Platform::UI::UIDocument>& document)
{
    return LoadingUserInterface::Create(document);
}

} // namespace KelvarraUI
