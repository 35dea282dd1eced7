/*
 * Runs one toast from its mount to its closing. Setup starts the width and opacity animations and
 * the first fade-out timer, then binds text and type to the host's signals, so an open toast
 * follows changes of both. Each timer is a coroutine that waits, fades the box and asks the host
 * to close the modal; all of them share one stop source, which cleanup triggers. The loading ring
 * is a separate loop that restarts itself as long as the ring member is set.
 */
#include "UserInterface/Kelvarra/Components/ToastNotificationModal.h"

#include "Platform/Core/Delay.h"
#include "Platform/Core/OperationCanceled.h"
#include "Platform/UI/Animations.h"
#include "Platform/UI/CallbackToken.h"
#include "Platform/UI/ClickEvent.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/GeometryChangedEvent.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LayoutDocument.h"
#include "UserInterface/Core/BindingExtensions.h"
#include "UserInterface/Kelvarra/Components/MissingElementError.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <stdexcept>

namespace KelvarraUI {

using Platform::UI::Animations;
using Platform::UI::EasingMode;
using Platform::UI::Element;
using Platform::UI::Length;

namespace {

// A delay that is no number of milliseconds fails the timer, which then leaves the toast open.
int ToMilliseconds(float seconds)
{
    const double milliseconds = std::round(static_cast<double>(seconds) * 1000.0);
    // Checked before the cast, because converting NaN or a value outside the range of int is
    // undefined behaviour. A delay of 3.0 gives 3000, and 0.0004 rounds down to 0.
    if (!std::isfinite(milliseconds) || milliseconds < 0.0 || milliseconds > std::numeric_limits<int>::max()) {
        throw std::invalid_argument("The toast's delay is not a number of seconds from 0 up");
    }
    return static_cast<int>(milliseconds);
}

} // namespace

ToastNotificationModal::ToastNotificationModal(const std::shared_ptr<IUIBuilder>& builder) : KelvarraComponent(builder)
{
    SetLayout(Platform::UI::LayoutDocument::Load("Modal_ToastNotification"));
}

std::shared_ptr<Element> ToastNotificationModal::DialogBox() const { return Node() ? Node()->Q("DialogBox") : nullptr; }

std::shared_ptr<Element> ToastNotificationModal::StatusIndicator() const { return Node() ? Node()->Q("StatusIndicator") : nullptr; }

void ToastNotificationModal::OnSetup()
{
    const auto box = MissingElementError::Require(*this, "DialogBox");
    box->Style().Opacity = 0.0f;
    AnimateWidthToAuto(box);
    AnimateOpacityTo(box, 1.0f, OpacityAnimMs);
    const auto ui = UI();
    // Read once, unlike the text and the type below: a later change of the delay signal starts no
    // timer in an open toast.
    FadeOutAfter(ui->ToastNotificationDelay.Value());
    BindingExtensions::BindText(*this, ui->ToastNotificationBody, Node()->Q<Platform::UI::Label>("Text"));
    Bind(ui->ToastNotificationType, box, [this](Element&, const ToastType& type) { ApplyToastType(type); });
    // The node ignores the pointer itself: the clicks on its elements reach it as they bubble up.
    RegisterEvent<Platform::UI::ClickEvent>(Node(), [this](Platform::UI::ClickEvent&) { FadeOutAfter(3.0f); });
    // The handler below runs only when the geometry changes, so the radius is also set once from
    // the present width.
    UpdateBorderRadius(Node()->ContentRect().Width);
    RegisterEvent<Platform::UI::GeometryChangedEvent>(Node(), [this](Platform::UI::GeometryChangedEvent& event) {
        const float dw = event.NewRect().Width - event.OldRect().Width;
        const float dh = event.NewRect().Height - event.OldRect().Height;
        // Compares the squared size change with the square of 0.00001, so an event that only moves
        // the node is skipped. Growing from 200 to 203 wide at the same height gives 9 and passes.
        if (dw * dw + dh * dh >= 1e-10f) {
            UpdateBorderRadius(event.NewRect().Width);
        }
    });
}

void ToastNotificationModal::OnCleanup()
{
    // DialogBox() is null without a node, so cleanup also gets through when there is no tree.
    if (const auto box = DialogBox()) {
        box->Style().Width = Length::Px(0);
        box->Style().Opacity = 0.0f;
    }
    StopLoadingPulse();
    // A second cleanup finds the source stopped already and changes nothing.
    _cts.request_stop();
}

// The target width has to be a number, so it is measured first: the width is set to Auto, one
// geometry event is awaited, and the resolved width becomes the end of an animation from 0. At the
// end the width returns to Auto, so that a later change of the text can resize the box.
void ToastNotificationModal::AnimateWidthToAuto(const std::shared_ptr<Element>& element)
{
    element->Style().Width = Length::Auto();
    // The content's width is known only after the next layout pass.
    const auto token = std::make_shared<Platform::UI::CallbackToken>();
    // Weak, so that the callback registered on the element does not keep that same element alive.
    // The token is shared because the lambda is built before RegisterCallback returns the value it
    // needs.
    const std::weak_ptr<Element> weak = element;
    *token = element->RegisterCallback<Platform::UI::GeometryChangedEvent>([weak, token](Platform::UI::GeometryChangedEvent&) {
        const auto target = weak.lock();
        if (!target) {
            return;
        }
        // One event is enough. The animation itself changes the width, and a callback left in
        // place would start another animation on each step.
        target->UnregisterCallback(*token);
        const float width = target->Resolved().Width;
        // The negated test also refuses NaN, which "width <= 0" would let through. The box then
        // stays at Auto without growing.
        if (!(width > 0.0f)) {
            return;
        }
        target->Style().Width = Length::Px(0);
        const auto animation = Animations::Start(target, 0.0f, width, WidthAnimMs,
            [](Element& animated, float value) { animated.Style().Width = Length::Px(value); });
        animation->SetEasing(EasingMode::OutCubic);
        animation->OnCompleted.Subscribe([weak] {
            if (const auto grown = weak.lock()) {
                grown->Style().Width = Length::Auto();
            }
        });
    });
}

void ToastNotificationModal::AnimateOpacityTo(const std::shared_ptr<Element>& element, float target, int durationMs)
{
    Animations::Start(element, element->Resolved().Opacity, target, durationMs,
        [](Element& animated, float value) { animated.Style().Opacity = value; })
        ->SetEasing(EasingMode::OutCubic);
}

// The closing wait starts together with the fade, not after it. With a delay of 2, the fade starts
// at 2000 ms, ends at 3500 ms, and the modal is closed at 5000 ms.
Platform::AsyncTask<> ToastNotificationModal::FadeOutAfter(float delay)
{
    if (delay == 0.0f) {
        co_return;
    }
    // A stop token shares ownership of the stop state, so this copy in the coroutine stays valid
    // independently of the member.
    const std::stop_token token = _cts.get_token();
    try {
        Platform::Delay untilFading(ToMilliseconds(delay), token);
        co_await untilFading;
        // Looked up after the wait, so that no element is held while the coroutine is suspended.
        if (const auto box = DialogBox()) {
            AnimateOpacityTo(box, 0.0f, 1500);
        }
        Platform::Delay untilClosing(3000, token);
        co_await untilClosing;
        // This toast is the current modal: whatever replaced or closed it cancelled these waits.
        UI()->CloseModal();
    } catch (const Platform::OperationCanceled&) {
        std::cout << "The delay was cancelled early." << std::endl;
    }
}

void ToastNotificationModal::ApplyToastType(ToastType type)
{
    const auto box = DialogBox();
    if (!box) {
        return;
    }
    // The previous type is not remembered, so every type class is removed before the new one is
    // added.
    for (const std::string_view typeClass : ToastTypeClasses) {
        box->RemoveClass(typeClass);
    }
    // Needed for Loading too: it removes the old ring before StartLoadingPulse adds another.
    StopLoadingPulse();
    const auto index = static_cast<std::size_t>(type);
    // A value without a class, such as 4 with these four entries, leaves the box with no type
    // class. A negative value becomes a huge index and ends here as well.
    if (index >= ToastTypeClasses.size()) {
        return;
    }
    box->AddClass(ToastTypeClasses[index]);
    if (type == ToastType::Loading) {
        StartLoadingPulse();
    }
}

void ToastNotificationModal::StartLoadingPulse()
{
    const auto indicator = StatusIndicator();
    if (!indicator) {
        return;
    }
    auto ring = Element::Create();
    ring->AddClass("indicator-loading__ring");
    ring->SetPickingMode(Platform::UI::PickingMode::Ignore);
    // Stored before the move below empties the local pointer; RunPulseCycle works on the member.
    _loadingRing = ring;
    indicator->Add(std::move(ring));
    RunPulseCycle();
}

// Plays one pulse and subscribes itself to its completion, which makes the loop. It ends when the
// ring has been reset or the toast no longer exists.
void ToastNotificationModal::RunPulseCycle()
{
    if (!_loadingRing) {
        return;
    }
    // The last cycle left the ring enlarged and transparent, so both values go back to the start.
    _loadingRing->Style().Opacity = 0.8f;
    _loadingRing->Style().Scale = Platform::UI::Vector3 { 1, 1, 1 };
    const auto animation = Animations::Start(_loadingRing, 0.0f, 1.0f, 1200, [](Element& ring, float t) {
        // At t = 0.5 the scale is 1.4 and the opacity 0.4; at t = 1 they are 1.8 and 0. Only the
        // opacity is clamped, which keeps it between 0 and 0.8.
        ring.Style().Scale = Platform::UI::Vector3 { 1 + 0.8f * t, 1 + 0.8f * t, 1 };
        ring.Style().Opacity = 0.8f * (1 - std::clamp(t, 0.0f, 1.0f));
    });
    animation->SetEasing(EasingMode::OutCubic);
    // A ring that was removed stops its animation, so only the current ring completes a cycle.
    animation->OnCompleted.Subscribe([weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            static_cast<ToastNotificationModal&>(*self).RunPulseCycle();
        }
    });
}

void ToastNotificationModal::StopLoadingPulse()
{
    // The reset makes a repeated call do nothing, as when cleanup follows a change away from
    // Loading.
    if (_loadingRing) {
        _loadingRing->RemoveFromHierarchy();
        _loadingRing.reset();
    }
}

void ToastNotificationModal::UpdateBorderRadius(float radius)
{
    auto& style = Node()->Style();
    style.BorderBottomLeftRadius = radius;
    style.BorderBottomRightRadius = radius;
    style.BorderTopLeftRadius = radius;
    style.BorderTopRightRadius = radius;
}

} // namespace KelvarraUI
