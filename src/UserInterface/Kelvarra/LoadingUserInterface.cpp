/*
 * Declares the loading screen as the host's sole component, then builds that declaration into the
 * root node.
 */
#include "UserInterface/Kelvarra/LoadingUserInterface.h"

#include "UserInterface/Core/IUIBuilder.h"
#include "UserInterface/Kelvarra/Components/LoadingScreen.h"

namespace KelvarraUI {

void LoadingUserInterface::Setup(IUIBuilder& builder)
{
    builder.CreateComponent<LoadingScreen>();
    builder.Build(RootNode());
}

} // namespace KelvarraUI
