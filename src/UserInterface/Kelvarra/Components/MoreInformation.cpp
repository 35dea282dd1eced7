/*
 * Shows one plaque category at a time and steps to a neighbour on an arrow click. The state is
 * _page: both the mount and a click end in UpdateContent, which redraws the arrows, then the
 * title, text and picture, and last gives the host the page name. A missing element surfaces as
 * MissingElementError, which leaves OnSetup on a mount but is caught and logged on a click.
 */
#include "UserInterface/Kelvarra/Components/MoreInformation.h"

#include "Platform/Core/EnumName.h"
#include "Platform/Core/Log.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/UI/ClickEvent.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LayoutDocument.h"
#include "UserInterface/Kelvarra/Components/MoreInformationPageExtensions.h"
#include "UserInterface/Kelvarra/Components/RequiredElement.h"
#include "UserInterface/Kelvarra/PackagedImage.h"

namespace KelvarraUI {

using Platform::UI::ClickEvent;
using Platform::UI::Label;

MoreInformation::MoreInformation(const std::shared_ptr<IUIBuilder>& builder) : KelvarraComponent(builder)
{
    SetLayout(Platform::UI::LayoutDocument::Load("MoreInformation"));
}

MoreInformation::ElementPtr MoreInformation::LeftButton() const { return Node()->Q("Navigation-Left"); }

MoreInformation::ElementPtr MoreInformation::RightButton() const { return Node()->Q("Navigation-Right"); }

void MoreInformation::OnSetup()
{
    // These writes come before UpdateContent, which may throw, so the header and the bar are
    // requested even when the layout lacks an element.
    const auto ui = UI();
    ui->HeaderVisible.SetValue(true);
    ui->NavigationVisible.SetValue(true);
    // One handler per arrow and mount: a click moves exactly one category.
    RegisterEvent<ClickEvent>(LeftButton(), [this](ClickEvent& evt) { OnNavigationButtonPressed(evt, Direction::Previous); });
    RegisterEvent<ClickEvent>(RightButton(), [this](ClickEvent& evt) { OnNavigationButtonPressed(evt, Direction::Next); });
    UpdateContent();
}

void MoreInformation::OnNavigationButtonPressed(ClickEvent&, Direction direction)
{
    // At either end there is no neighbour: _page stays and the same content is drawn again.
    if (const auto next = MoreInformationPageExtensions::Next(_page, direction)) {
        _page = *next;
    }
    try {
        UpdateContent();
    } catch (const MissingElementError& error) {
        // A click runs outside the guarded hooks.
        Platform::Log::Error(error.what());
    }
}

void MoreInformation::UpdateContent()
{
    UpdateNavigation(LeftButton(), Direction::Previous);
    UpdateNavigation(RightButton(), Direction::Next);

    // The searches below start from this element, so a "Title" elsewhere in the layout cannot be
    // picked up.
    const auto content = RequiredElement(Node(), "Content");
    const std::string name = Platform::EnumName(_page);
    RequiredElement<Label>(content, "Title")->SetText(name);
    RequiredElement<Label>(content, "Description")->SetText(MoreInformationPageExtensions::GetDescription(_page));
    // No background when the store has no such picture.
    RequiredElement(content, "Image")->Style().BackgroundImage = PackagedImage::Load(MoreInformationPageExtensions::GetImage(_page));

    UI()->PageName.SetValue(name);
}

void MoreInformation::UpdateNavigation(const ElementPtr& node, Direction direction)
{
    // The arrow getters pass on a failed lookup as null; the direction tells which name to report.
    if (!node) {
        throw MissingElementError(direction == Direction::Previous ? "Navigation-Left" : "Navigation-Right");
    }
    const auto neighbour = MoreInformationPageExtensions::Next(_page, direction);
    // On Industrial the left arrow turns see-through. A click that still reaches it changes no
    // category, because OnNavigationButtonPressed asks the same Next.
    if (!neighbour) {
        // The label keeps its old text.
        node->Style().Opacity = 0.0f;
        return;
    }
    // The value 100, not 1: fully opaque either way.
    node->Style().Opacity = 100.0f;
    // On Agricultural the left arrow reads "Industrial" and the right one "Cultural".
    RequiredElement<Label>(node, "Page-Name")->SetText(Platform::EnumName(*neighbour));
}

} // namespace KelvarraUI
