/*
 * Steps through a linked list of layout names, one click at a time, and closes the host's modal
 * once no entry follows.
 */
#include "UserInterface/Kelvarra/Components/StoryTutorialModal.h"

#include "Direction.h"
#include "Platform/UI/ClickEvent.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/LayoutDocument.h"
#include "UserInterface/Core/IUserInterface.h"
#include "UserInterface/Kelvarra/Components/MissingElementError.h"

namespace KelvarraUI {

StoryTutorialModal::StoryTutorialModal(const std::shared_ptr<IUIBuilder>& builder) : Component(builder)
{
    _layoutList.Add("Modal_NavTutorialScreenShot");
    // The cursor must stand on an entry before Current() is dereferenced, so at least one Add has
    // to come first.
    _layoutList.Start();
    SetLayout(Platform::UI::LayoutDocument::Load(_layoutList.Current()->Data));
}

void StoryTutorialModal::OnSetup()
{
    // Directly on the element: the registration lives as long as the modal's tree.
    MissingElementError::Require(*this, "NextButton")
        ->RegisterCallback<Platform::UI::ClickEvent>([weak = weak_from_this()](Platform::UI::ClickEvent& event) {
            // The callback holds only a weak reference, so a click after the modal is gone does
            // nothing.
            if (const auto self = weak.lock()) {
                static_cast<StoryTutorialModal&>(*self).OnNextButtonPressed(event);
            }
        });
}

void StoryTutorialModal::OnNextButtonPressed(Platform::UI::ClickEvent&)
{
    // With the single entry added by the constructor, the first click already finds no next node
    // and closes the modal.
    if (_layoutList.Get(Direction::Next) == nullptr) {
        if (const auto host = UserInterface()) {
            host->CloseModal();
        }
        return;
    }
    _layoutList.MoveNext();
    SetLayout(Platform::UI::LayoutDocument::Load(_layoutList.Current()->Data));
}

} // namespace KelvarraUI
