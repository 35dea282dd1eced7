#include "Platform/UI/DropDown.h"

#include "Platform/UI/ChangeEvent.h"
#include "Platform/UI/ClickEvent.h"
#include "Platform/UI/ElementGeometry.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/StyleSheet.h"
#include "Platform/UI/UIDocument.h"

#include <algorithm>
#include <utility>

namespace Platform::UI {

namespace {

// Rows a finger can take, with room above the first and below the last.
constexpr float RowHeight = 112;
constexpr float ListPadding = 16;
constexpr float ListBorder = 2;
// Between the drop-down and its list, and between the list and the panel's edge.
constexpr float Gap = 16;

// The list's look: a paper card with ink text, the current choice in slate, over the page dimmed
// by a veil of ink that shows where a tap only closes the list. Placement and sizes are set on
// the elements.
const std::shared_ptr<const StyleSheet>& ListSheet()
{
    static const auto sheet = StyleSheet::Parse("DropDownList.css", R"(
        .dropdown-overlay { background-color: #10202c66 }
        .dropdown-list { border-radius: 24px; border-width: 2px; border-color: #2c5a78; background-color: #f5f1e8; overflow: hidden }
        .dropdown-choice { padding: 0 48px; font-size: 40px; color: #10202c; text-align: middle-left; white-space: nowrap }
        .dropdown-choice--current { color: #2c5a78; font-weight: 600 }
    )");
    return sheet;
}

} // namespace

DropDown::DropDown()
{
    RegisterCallback<ClickEvent>([this](ClickEvent&) {
        if (!IsOpen()) {
            Open();
        }
    });
}

void DropDown::SetValue(std::string value)
{
    if (value == _value) {
        return;
    }
    std::string previous = std::exchange(_value, std::move(value));
    ChangeEvent<std::string> event(std::move(previous), _value);
    SendEvent(event);
}

void DropDown::SetChoices(std::vector<std::string> choices)
{
    Close();
    _choices = std::move(choices);
}

bool DropDown::IsOpen() const { return OpenList() != nullptr; }

std::shared_ptr<Element> DropDown::OpenList() const
{
    auto overlay = _overlay.lock();
    const auto document = Document();
    if (!overlay || !document || document->Popup() != overlay) {
        return nullptr;
    }
    return overlay;
}

void DropDown::Open()
{
    const auto document = Document();
    if (!document || _choices.empty() || IsOpen()) {
        return;
    }
    // Placed in the root's pixels, where the drop-down is drawn.
    const Rect box = ElementGeometry::PanelBox(*this);
    const Affine root = ElementGeometry::LocalTransform(*document->Root());
    const Vector2 panel = document->PanelSize();
    const auto topLeft = root.Unmap({ box.X, box.Y });
    const auto bottomRight = root.Unmap({ box.X + box.Width, box.Y + box.Height });
    const auto panelEnd = root.Unmap(panel);
    if (!topLeft || !bottomRight || !panelEnd) {
        return;
    }

    auto overlay = Element::Create();
    overlay->SetName(OverlayName);
    overlay->AddClass("dropdown-overlay");
    overlay->Style().Position = PositionStyle::Absolute;
    overlay->Style().Left = Length::Px(0);
    overlay->Style().Top = Length::Px(0);
    overlay->Style().Right = Length::Px(0);
    overlay->Style().Bottom = Length::Px(0);
    overlay->AddStyleSheet(ListSheet());
    std::weak_ptr<DropDown> self = std::static_pointer_cast<DropDown>(shared_from_this());
    overlay->RegisterCallback<ClickEvent>([self, overlay = std::weak_ptr<Element>(overlay)](ClickEvent& click) {
        // Beside the list; a click on the list's own edge keeps it open.
        if (click.Target() == overlay.lock()) {
            if (const auto dropDown = self.lock()) {
                dropDown->Close();
            }
        }
    });

    auto list = Element::Create();
    list->SetName(ListName);
    list->AddClass("dropdown-list");
    InlineStyle& style = list->Style();
    style.Position = PositionStyle::Absolute;
    style.PaddingTop = Length::Px(ListPadding);
    style.PaddingBottom = Length::Px(ListPadding);
    style.MinWidth = Length::Px(bottomRight->X - topLeft->X);
    style.MaxWidth = Length::Px(std::max(0.0f, panelEnd->X - 2 * Gap));
    const float height = static_cast<float>(_choices.size()) * RowHeight + 2 * (ListPadding + ListBorder);
    // Below the drop-down where it fits, else above it, else as low as the panel lets it.
    float top = bottomRight->Y + Gap;
    if (top + height > panelEnd->Y - Gap) {
        top = topLeft->Y - Gap - height >= Gap ? topLeft->Y - Gap - height : std::max(Gap, panelEnd->Y - Gap - height);
    }
    style.Top = Length::Px(top);
    // Lined up with the drop-down's edge on the side of the panel it is on, so it grows inwards.
    if (topLeft->X + (bottomRight->X - topLeft->X) / 2 > panelEnd->X / 2) {
        style.Right = Length::Px(std::max(Gap, panelEnd->X - bottomRight->X));
    } else {
        style.Left = Length::Px(std::max(Gap, topLeft->X));
    }
    for (const std::string& choice : _choices) {
        auto row = Element::Create<Label>(choice);
        row->SetName(ChoiceName);
        row->AddClass("dropdown-choice");
        if (choice == _value) {
            row->AddClass("dropdown-choice--current");
        }
        row->Style().Height = Length::Px(RowHeight);
        row->Style().FlexShrink = 0.0f;
        row->RegisterCallback<ClickEvent>([self, choice](ClickEvent&) {
            if (const auto dropDown = self.lock()) {
                dropDown->Choose(choice);
            }
        });
        list->Add(std::move(row));
    }
    overlay->Add(std::move(list));
    _overlay = overlay;
    document->ShowPopup(*this, std::move(overlay));
}

void DropDown::Close()
{
    _overlay.reset();
    if (const auto document = Document()) {
        document->ClosePopup(*this);
    }
}

void DropDown::Choose(const std::string& choice)
{
    // Closed before the change is announced, so that its listeners see the page as it will stay.
    Close();
    SetValue(choice);
}

} // namespace Platform::UI
