#pragma once

#include "DoublyLinkedList.h"
#include "UserInterface/Core/Component.h"

#include <memory>
#include <string>

namespace Platform::UI {
class ClickEvent;
}

namespace KelvarraUI {

// A one-layout onboarding modal about the screenshot button; its "NextButton" closes it. No code
// opens it.
class StoryTutorialModal : public Component {
protected:
    void OnSetup() override;

private:
    friend class Component;
    explicit StoryTutorialModal(const std::shared_ptr<IUIBuilder>& builder);

    void OnNextButtonPressed(Platform::UI::ClickEvent& event);

    DoublyLinkedList<std::string> _layoutList;
};

} // namespace KelvarraUI
