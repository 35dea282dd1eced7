#include "UserInterface/Kelvarra/Components/App.h"

#include "Platform/UI/LayoutDocument.h"
#include "UserInterface/Core/IUIBuilder.h"
#include "UserInterface/Core/Slots.h"
#include "UserInterface/Kelvarra/Components/Header.h"
#include "UserInterface/Kelvarra/Components/Navigation.h"

namespace KelvarraUI {

App::App(const std::shared_ptr<IUIBuilder>& builder) : Component(builder)
{
    SetLayout(Platform::UI::LayoutDocument::Load("App"));
    // Both children are made and set up here, before the shell's own layout is cloned.
    builder->AddChild<Header>().InSlot(Slots::Header).AddChild<Navigation>().InSlot(Slots::Navigation);
}

} // namespace KelvarraUI
