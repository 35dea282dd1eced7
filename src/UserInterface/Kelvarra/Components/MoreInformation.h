#pragma once

#include "Direction.h"
#include "UserInterface/Kelvarra/Components/KelvarraComponent.h"
#include "UserInterface/Kelvarra/Components/MoreInformationPage.h"

#include <memory>

namespace Platform::UI {
class ClickEvent;
class Element;
} // namespace Platform::UI

namespace KelvarraUI {

// A pager over the three plaque categories: name, picture and description, with arrows that show
// the neighbouring category's name. Reopens on the category last shown.
class MoreInformation : public KelvarraComponent {
public:
    void OnSetup() override;

protected:
    friend class Component;
    explicit MoreInformation(const std::shared_ptr<IUIBuilder>& builder);

private:
    using ElementPtr = std::shared_ptr<Platform::UI::Element>;

    // Looked up at every access.
    ElementPtr LeftButton() const;
    ElementPtr RightButton() const;

    void UpdateContent();
    void UpdateNavigation(const ElementPtr& node, Direction direction);
    void OnNavigationButtonPressed(Platform::UI::ClickEvent& evt, Direction direction);

    MoreInformationPage _page { MoreInformationPage::Industrial };
};

} // namespace KelvarraUI
