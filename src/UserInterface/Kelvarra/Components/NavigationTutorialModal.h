#pragma once

#include "DoublyLinkedList.h"
#include "UserInterface/Core/Component.h"

#include <memory>
#include <string>

namespace Platform::UI {
class ClickEvent;
}

namespace KelvarraUI {

// The onboarding modal of the first scan: five layouts shown in turn, each with a "NextButton";
// the press on the last one closes the modal.
class NavigationTutorialModal : public Component {
protected:
    void OnSetup() override;

private:
    friend class Component;
    explicit NavigationTutorialModal(const std::shared_ptr<IUIBuilder>& builder);

    void OnNextButtonPressed(Platform::UI::ClickEvent& event);

    // Layout names; the cursor names the layout shown.
    DoublyLinkedList<std::string> _layoutList;
};

} // namespace KelvarraUI
