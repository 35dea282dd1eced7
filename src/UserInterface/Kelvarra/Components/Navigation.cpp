/*
 * Ties the bottom bar to the host's current route and to the screenshot service. OnInitialize
 * builds _currentRoute, the last route that has a button, and starts the permission request;
 * OnSetup then needs that signal for its bindings. A button click only navigates: the marking and
 * the highlight follow from the route change, so navigation from elsewhere updates the bar too.
 * Screenshot results come back through an event subscription that lasts from OnSetup to OnCleanup.
 */
#include "UserInterface/Kelvarra/Components/Navigation.h"

#include "Platform/UI/Animations.h"
#include "Platform/UI/ClickEvent.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/GeometryChangedEvent.h"
#include "Platform/UI/LayoutDocument.h"
#include "TakeSnap.h"
#include "UserInterface/Core/BindingExtensions.h"
#include "UserInterface/Core/IRouter.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>

namespace KelvarraUI {

using Platform::UI::ClickEvent;
using Platform::UI::Element;
using Platform::UI::GeometryChangedEvent;
using Platform::UI::Length;

Navigation::Navigation(const std::shared_ptr<IUIBuilder>& builder)
    : KelvarraComponent(builder)
    // Takes the scene's main camera now.
    , _snap(TakeSnap::Create())
{
    SetLayout(Platform::UI::LayoutDocument::Load("Navigation"));
}

// The pointer leads into the component's own constant list, so it stays valid as long as the
// component does. The loop binds by reference for that reason: a copy's address would dangle.
const std::string* Navigation::ButtonNameOf(KelvarraRoutes route) const
{
    for (const auto& [buttonRoute, name] : _pageToButtonName) {
        if (buttonRoute == route) {
            return &name;
        }
    }
    return nullptr;
}

void Navigation::OnInitialize()
{
    const auto ui = UI();
    const std::initializer_list<std::reference_wrapper<Signal<>>> sources { ui->CurrentRoute };
    // Keeps the last button route through the routes without a button; none while it is made.
    _currentRoute = std::make_unique<ComputedSignal<std::optional<KelvarraRoutes>>>(
        [this, host = ui.get()]() -> std::optional<KelvarraRoutes> {
            // The host is captured as a plain pointer, which adds no ownership but requires the
            // host to outlive this signal. Going from Home to Tutorial, which has no button,
            // leaves the value at Home; going on to Scan changes it to Scan.
            const KelvarraRoutes route = host->CurrentRoute.Value();
            if (ButtonNameOf(route)) {
                return route;
            }
            return _currentRoute ? _currentRoute->Value() : std::nullopt;
        },
        sources);
    // Nothing awaits this task, so setup goes on without the answer and InitAsync has to catch its
    // exceptions itself.
    InitAsync();
}

Platform::AsyncTask<> Navigation::InitAsync()
{
    try {
        const auto request = _snap->Init();
        const bool granted = co_await request;
        // The binding in OnSetup turns this value into the presence or absence of the button's
        // "disabled" class.
        _snapPermissions.SetValue(granted);
    } catch (...) {
        // No answer: the screenshot button stays disabled.
    }
}

void Navigation::OnSetup()
{
    const auto ui = UI();
    // The component owns the service and the service holds this callback, so a strong pointer here
    // would form a cycle that keeps both alive. The cast is sound because the pointer was taken
    // from this very object.
    _screenshotSaved = _snap->OnScreenshotSaved.Subscribe(
        [weak = weak_from_this()](bool success, const std::optional<std::string>& path) {
            if (const auto self = weak.lock()) {
                static_cast<Navigation&>(*self).SendToastNotification(success, path);
            }
        });
    BindingExtensions::BindVisible(*this, ui->NavigationVisible, Node());
    for (const auto& entry : _pageToButtonName) {
        // Copied out of the entry so that the handler captures the route by value.
        const KelvarraRoutes route = entry.first;
        RegisterEvent<ClickEvent>(Node()->Q(entry.second), [this, route](ClickEvent&) { UI()->Router()->Navigate(route); });
    }
    // A click without permission is refused by the screenshot service itself.
    RegisterEvent<ClickEvent>(Node()->Q("ScreenShotButton"), [this](ClickEvent&) { _snap->TakeScreenshot(); });
    Bind(ui->SnapButtonVisible, Node()->Q("ExtraButtons"), [](Element& extraButtons, const bool& visible) {
        const auto first = extraButtons.ChildAt(0);
        // The container takes its first child's width, say 96, when shown and 0 when hidden. With
        // no child it stays at 0.
        extraButtons.Style().Width = Length::Px(visible && first ? first->Resolved().Width : 0.0f);
    });
    Bind(_snapPermissions, Node()->Q("ScreenShotButton"), [](Element& button, const bool& granted) {
        if (granted) {
            button.RemoveClass("disabled");
        } else {
            button.AddClass("disabled");
        }
    });
    for (const auto& entry : _pageToButtonName) {
        const KelvarraRoutes buttonRoute = entry.first;
        const auto button = Node()->Q(entry.second);
        // Routes without a button leave the last section's button selected.
        Bind(ui->CurrentRoute, button, [this, buttonRoute](Element& element, const KelvarraRoutes& route) {
            if (!ButtonNameOf(route)) {
                return;
            }
            // Every button has its own binding, so a change to Scan adds the class on one button
            // and removes it on the other two.
            if (route == buttonRoute) {
                element.AddClass("selected");
            } else {
                element.RemoveClass("selected");
            }
        });
        RegisterEvent<GeometryChangedEvent>(button, [this](GeometryChangedEvent&) { UpdateBGPosition(); });
    }
    // The first run has the same value twice: the first section selected gets no pulse.
    Bind(*_currentRoute, Node()->Q("SelectedIconBG"),
        [this](Element& highlight, const std::optional<KelvarraRoutes>& previous, const std::optional<KelvarraRoutes>& route) {
            UpdateBGPosition();
            // A change from none to Home moves the highlight without a pulse; a change from Home
            // to Scan does both.
            if (!previous || !route || !ButtonNameOf(*route)) {
                return;
            }
            // The width follows half a sine wave: 160 at t = 0, 180 at t = 0.5 and 160 again at t
            // = 1. OutCubic moves fast at first, so the peak comes early.
            const auto pulse = Platform::UI::Animations::Start(highlight.shared_from_this(), 0.0f, 1.0f, 400, [](Element& animated, float t) {
                animated.Style().Width = Length::Px(160.0f + 20.0f * std::sin(std::numbers::pi_v<float> * t));
            });
            pulse->SetEasing(Platform::UI::EasingMode::OutCubic);
            // Sets the resting width exactly, whatever the last step computed. The weak pointer
            // keeps the callback from holding the element.
            pulse->OnCompleted.Subscribe([weak = highlight.weak_from_this()] {
                if (const auto element = weak.lock()) {
                    element->Style().Width = Length::Px(160.0f);
                }
            });
        });
}

// A later OnSetup subscribes again, so a subscription left here would report one screenshot twice.
void Navigation::OnCleanup() { _screenshotSaved.Unsubscribe(); }

void Navigation::UpdateBGPosition()
{
    // Geometry events can arrive before any section has been chosen; there is nothing to place
    // then.
    if (!_currentRoute || !_currentRoute->Value()) {
        return;
    }
    const std::string* name = ButtonNameOf(*_currentRoute->Value());
    if (!name) {
        return;
    }
    const auto button = Node()->Q(*name);
    if (!button) {
        return;
    }
    const auto nav = Node()->Q("Nav");
    const auto highlight = Node()->Q("SelectedIconBG");
    if (!nav || !highlight) {
        return;
    }
    // Half of the bar's left margin is added to the button's own position: 200 with a margin of 40
    // gives 220.
    const float x = button->LayoutRect().X + 0.5f * nav->Resolved().MarginLeft;
    // Not laid out yet: the button's next geometry change comes back here.
    if (std::isnan(x) || button->Resolved().Width == 0.0f) {
        return;
    }
    highlight->Style().Translate = Platform::UI::Translation { Length::Px(x), Length::Px(0), 0 };
}

// The path is ignored: both toasts have fixed texts.
void Navigation::SendToastNotification(bool success, const std::optional<std::string>&)
{
    if (success) {
        UI()->SendToastNotification(ToastType::Success, "Successfully saved screenshot", 3.0f);
    } else {
        UI()->SendToastNotification(ToastType::Error, "Failed to save screenshot", 3.0f);
    }
}

} // namespace KelvarraUI
