/*
 * Steps through a fixed list of layouts, one per press of "NextButton", and closes the modal after
 * the last. The list's cursor is the only state, and each new layout is loaded by the name it
 * points to.
 */
#include "UserInterface/Kelvarra/Components/NavigationTutorialModal.h"

#include "Direction.h"
#include "Platform/UI/ClickEvent.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/LayoutDocument.h"
#include "UserInterface/Core/IUserInterface.h"

namespace KelvarraUI {

NavigationTutorialModal::NavigationTutorialModal(const std::shared_ptr<IUIBuilder>& builder) : Component(builder)
{
    for (const char* name : { "Modal_Tutorial", "Modal_NavTutorial", "Modal_NavTutorialHome", "Modal_NavTutorialScan", "Modal_NavTutorialAbout" }) {
        _layoutList.Add(name);
    }
    // Places the cursor on the first name, which the next line reads.
    _layoutList.Start();
    SetLayout(Platform::UI::LayoutDocument::Load(_layoutList.Current()->Data));
}

void NavigationTutorialModal::OnSetup()
{
    RegisterEvent<Platform::UI::ClickEvent>(Node()->Q("NextButton"), [this](Platform::UI::ClickEvent& event) { OnNextButtonPressed(event); });
}

void NavigationTutorialModal::OnNextButtonPressed(Platform::UI::ClickEvent&)
{
    // Looks ahead before moving, so the cursor stays on a real entry: four presses advance, the
    // fifth closes.
    if (_layoutList.Get(Direction::Next) == nullptr) {
        if (const auto host = UserInterface()) {
            host->CloseModal();
        }
        return;
    }
    _layoutList.MoveNext();
    // Clones the new layout in place in the modal layer; its OnSetup registers the new button.
    SetLayout(Platform::UI::LayoutDocument::Load(_layoutList.Current()->Data));
}

} // namespace KelvarraUI
