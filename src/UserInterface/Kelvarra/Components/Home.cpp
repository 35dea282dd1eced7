/*
 * Runs the home page and its bottom sheet from two signals. A click on a story card stores its
 * story in one, which the sheet's texts and links are bound to, and opens the sheet through the
 * other, which drives the overlay and, by an effect, the card's position. During a drag the
 * pointer handlers move the card themselves and the effect stands back. Release and cancel both
 * end in FinishDrag, which puts the card back and then decides whether to close the sheet.
 */
#include "UserInterface/Kelvarra/Components/Home.h"

#include "AR/Story.h"
#include "Platform/Core/Time.h"
#include "Platform/UI/ClickEvent.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LayoutDocument.h"
#include "Platform/UI/PointerCancelEvent.h"
#include "Platform/UI/PointerDownEvent.h"
#include "Platform/UI/PointerMoveEvent.h"
#include "Platform/UI/PointerUpEvent.h"
#include "UserInterface/Core/BindingExtensions.h"
#include "UserInterface/Core/IRouter.h"
#include "UserInterface/Kelvarra/Components/WebLink.h"

#include <algorithm>
#include <any>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace KelvarraUI {

using KelvarraAR::Story;
using Platform::UI::ClickEvent;
using Platform::UI::Length;
using Platform::UI::Translation;

namespace {

using StoryPtr = std::shared_ptr<const Story>;

// Two EN DASHes.
constexpr const char* Placeholder = "\u2013\u2013";

// Empty, or Unicode white space only.
bool IsBlank(const std::string& text)
{
    // U8_NEXT reads one code point and moves i past it. Ill-formed bytes give a negative c and
    // count as content, so such text is not replaced by the placeholder. Empty text skips the loop
    // and is blank.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0 || !u_isUWhiteSpace(c)) {
            return false;
        }
    }
    return true;
}

// Text with any content comes back untrimmed.
std::string TextOr(const std::string& text) { return IsBlank(text) ? std::string(Placeholder) : text; }

const Translation Open { Length::Px(0), Length::Px(0), 0 };
// 110 % of the card's own height below its open place.
const Translation Closed { Length::Px(0), Length::Percent(110), 0 };

} // namespace

Home::Home(const std::shared_ptr<IUIBuilder>& builder) : KelvarraComponent(builder)
{
    SetLayout(Platform::UI::LayoutDocument::Load("Home"));
}

Home::ElementPtr Home::StoriesList() const { return Node()->Q("StoriesList"); }
Home::ElementPtr Home::BottomSheet() const { return Node()->Q("BottomSheet"); }

namespace {

// Searches inside the sheet only, so short names such as "Card" are not looked up in the rest of
// the page. Without a sheet the result is null, which the callers must expect.
template <typename T = Platform::UI::Element>
std::shared_ptr<T> InSheet(const std::shared_ptr<Platform::UI::Element>& sheet, std::string_view name)
{
    return sheet ? sheet->Q<T>(name) : nullptr;
}

} // namespace

Home::ElementPtr Home::BottomSheetOverlay() const { return InSheet(BottomSheet(), "Overlay"); }
Home::ElementPtr Home::BottomSheetCard() const { return InSheet(BottomSheet(), "Card"); }
Home::ElementPtr Home::DragHandle() const { return InSheet(BottomSheet(), "HandleContainer"); }
Home::ElementPtr Home::ExitButton() const { return InSheet(BottomSheet(), "Exit"); }
std::shared_ptr<Platform::UI::Label> Home::SheetTitle() const { return InSheet<Platform::UI::Label>(BottomSheet(), "SheetTitle"); }
std::shared_ptr<Platform::UI::Label> Home::SheetDescription() const
{
    return InSheet<Platform::UI::Label>(BottomSheet(), "SheetDescription");
}
Home::ElementPtr Home::MapsLink() const { return InSheet(BottomSheet(), "MapsLink"); }
Home::ElementPtr Home::MoreInfo() const { return InSheet(BottomSheet(), "MoreInfo"); }

void Home::OnSetup()
{
    const auto ui = UI();
    ui->PageName.SetValue("Welcome To Kel Varra");
    ui->HeaderVisible.SetValue(false);
    ui->NavigationVisible.SetValue(true);

    RegisterEvent<ClickEvent>(Node()->Q("ScanButton"), [this](ClickEvent&) { UI()->Router()->Navigate(KelvarraRoutes::Scan); });
    BindingExtensions::BindVisible(*this, _bottomSheetOpen, BottomSheetOverlay());
    BindingExtensions::BindText(*this, _currentStory, SheetTitle(), [](const StoryPtr& story) {
        return story ? TextOr(story->DisplayName) : std::string(Placeholder);
    });
    BindingExtensions::BindText(*this, _currentStory, SheetDescription(), [](const StoryPtr& story) {
        return story ? TextOr(story->Description) : std::string(Placeholder);
    });

    BindingExtensions::BindVisible(*this, _currentStory, MapsLink(), [](const StoryPtr& story) { return story && !IsBlank(story->MapsLink); });
    RegisterEvent<ClickEvent>(MapsLink(), [this](ClickEvent&) {
        // Tests the story again at the click, since the handler stays registered whatever story is
        // shown, or none.
        if (const auto& story = _currentStory.Value(); story && !IsBlank(story->MapsLink)) {
            OpenUrl(story->MapsLink);
        }
    });
    BindingExtensions::BindVisible(*this, _currentStory, MoreInfo(), [](const StoryPtr& story) { return story && !IsBlank(story->WebsiteLink); });
    RegisterEvent<ClickEvent>(MoreInfo(), [this](ClickEvent&) {
        if (const auto& story = _currentStory.Value(); story && !IsBlank(story->WebsiteLink)) {
            OpenUrl(story->WebsiteLink);
        }
    });

    if (const auto list = StoriesList()) {
        for (const auto& card : list->Query("StoryCard")) {
            // Captured weakly because the handler is registered on this same card: a strong
            // pointer would let the card keep itself alive.
            RegisterEvent<ClickEvent>(card, [this, card = std::weak_ptr(card)](ClickEvent&) {
                const auto element = card.lock();
                // Read at the click, so a data source assigned after setup counts. The pointer
                // form of any_cast gives null for any other type, even a shared_ptr to a non-const
                // Story, instead of throwing. That case and a null story both leave the sheet as
                // it was.
                const auto* story = element ? std::any_cast<StoryPtr>(&element->DataSource()) : nullptr;
                if (!story || !*story) {
                    return;
                }
                // Stored before the sheet opens, so whatever reacts to the opening finds the new
                // story.
                _currentStory.SetValue(*story);
                _bottomSheetOpen.SetValue(true);
                // Needed when the sheet is already open: the effect below moves the card to its
                // open place only on a change from closed to open.
                TranslateCard(Open);
            });
        }
    }

    RegisterEvent<ClickEvent>(ExitButton(), [this](ClickEvent&) {
        TranslateCard(Open);
        _bottomSheetOpen.SetValue(false);
    });

    const auto handle = DragHandle();
    RegisterEvent<Platform::UI::PointerDownEvent>(handle, [this](Platform::UI::PointerDownEvent& evt) { OnDragStart(evt); });
    RegisterEvent<Platform::UI::PointerMoveEvent>(handle, [this](Platform::UI::PointerMoveEvent& evt) { OnDragMove(evt); });
    RegisterEvent<Platform::UI::PointerUpEvent>(handle, [this](Platform::UI::PointerUpEvent& evt) { OnDragEnd(evt); });
    RegisterEvent<Platform::UI::PointerCancelEvent>(handle, [this](Platform::UI::PointerCancelEvent& evt) { OnDragCancel(evt); });

    // The drag places the card itself; the effect waits until it has finished.
    Effect(_bottomSheetOpen, [this](const bool& previous, const bool& open) {
        if (_isDragging) {
            return;
        }
        if (!previous && open) {
            TranslateCard(Open);
        }
        // Does not look at the previous value, so a run that goes from false to false still puts
        // the card in its closed place.
        if (!open) {
            TranslateCard(Closed);
        }
    });
}

void Home::OnCleanup()
{
    // The effects have ended: the next mount's effect closes the card.
    _bottomSheetOpen.SetValue(false);
}

void Home::TranslateCard(const Translation& translation) const
{
    // Handlers run outside the guarded hooks: a layout without the card only loses the movement.
    if (const auto card = BottomSheetCard()) {
        card->Style().Translate = translation;
    }
}

void Home::OnDragStart(Platform::UI::PointerDownEvent& evt)
{
    // Both early returns come before _isDragging is set, so the moves and the release that follow
    // such a press are ignored too.
    if (!_bottomSheetOpen.Value()) {
        return;
    }
    const auto card = BottomSheetCard();
    if (!card) {
        return;
    }
    _isDragging = true;
    _dragStartY = evt.Position().Y;
    _lastPointerY = _dragStartY;
    const auto resolved = card->Resolved();
    // Height and position are taken once, at the press. Moves are measured from them rather than
    // added up, and FinishDrag compares with them and restores the position.
    _bottomSheetHeight = resolved.Height;
    _bottomSheetStartPosition = resolved.Translate;
    _dragVelocityY = 0;
    _lastPointerTime = Platform::Time::UnscaledTime();
    // With the pointer captured, the handle goes on receiving its events when the finger slides
    // off it.
    if (const auto handle = DragHandle()) {
        handle->CapturePointer(evt.PointerId());
    }
    evt.StopPropagation();
}

void Home::OnDragMove(Platform::UI::PointerMoveEvent& evt)
{
    if (!_isDragging) {
        return;
    }
    const float y = evt.Position().Y;
    const float t = Platform::Time::UnscaledTime();
    const float dt = t - _lastPointerTime;
    // Two moves at the same clock reading would divide by zero; the speed then stays as it was.
    if (dt > 0) {
        // Each sample counts for 40 % and the earlier speed for 60 %, which evens out jumps. With
        // steady moves at 2000 pixels per second the value goes from 0 to 800 and then 1280, so
        // the throw threshold of 1200 is reached at the second move.
        _dragVelocityY += ((y - _lastPointerY) / dt - _dragVelocityY) * 0.4f;
    }
    _lastPointerY = y;
    _lastPointerTime = t;
    // Downwards only, never above where the drag began.
    const float offset = std::max(0.0f, y - _dragStartY);
    // With a start position of 0 and a press at 500, a pointer at 560 puts the card at 60, and one
    // at 450 leaves it at 0.
    TranslateCard(Translation { Length::Px(_bottomSheetStartPosition.X), Length::Px(_bottomSheetStartPosition.Y + offset),
        _bottomSheetStartPosition.Z });
    evt.StopPropagation();
}

void Home::OnDragEnd(Platform::UI::PointerUpEvent& evt) { FinishDrag(evt.PointerId()); }

// A cancelled drag is judged like a released one, so it can close the sheet as well.
void Home::OnDragCancel(Platform::UI::PointerCancelEvent& evt) { FinishDrag(evt.PointerId()); }

void Home::FinishDrag(int pointerId)
{
    if (!_isDragging) {
        return;
    }
    // Must be cleared before the signal changes below: the effect returns early during a drag, and
    // the card would not move to its closed place.
    _isDragging = false;
    if (const auto handle = DragHandle(); handle && handle->HasPointerCapture(pointerId)) {
        handle->ReleasePointer(pointerId);
    }
    const auto card = BottomSheetCard();
    // Read before the card is put back, or the distance would be lost. Without a card the start
    // position stands in, which makes the distance 0.
    const float currentY = card ? card->Resolved().Translate.Y : _bottomSheetStartPosition.Y;
    // This is the final place if the sheet stays open; if it closes, the effect moves the card on
    // from here.
    TranslateCard(Translation { Length::Px(_bottomSheetStartPosition.X), Length::Px(_bottomSheetStartPosition.Y),
        _bottomSheetStartPosition.Z });
    // For a card 400 pixels high, 200 pixels are enough to close. At 150 the sheet stays open
    // unless the smoothed speed has reached the threshold.
    const bool draggedFarEnough = currentY - _bottomSheetStartPosition.Y >= 0.5f * _bottomSheetHeight;
    if (draggedFarEnough || _dragVelocityY >= ThrowVelocityThreshold) {
        _bottomSheetOpen.SetValue(false);
    }
}

void Home::OpenUrl(const std::string& url) { WebLink::Open(url); }

} // namespace KelvarraUI
