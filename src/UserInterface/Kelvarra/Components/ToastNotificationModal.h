#pragma once

#include "Platform/Core/AsyncTask.h"
#include "UserInterface/Kelvarra/Components/KelvarraComponent.h"
#include "UserInterface/Kelvarra/ToastType.h"

#include <array>
#include <memory>
#include <stop_token>
#include <string_view>

namespace Platform::UI {
class Element;
}

namespace KelvarraUI {

// A short message in a box over the current page, opened as the host's modal by its
// SendToastNotification, whose signals it reads at its mount. It fades in and grows to its
// content's width, then fades out and closes itself after the host's delay (0 keeps it until
// something closes it); every click starts one more fade-out 3 seconds later. A Loading toast shows
// a pulsing ring. A new instance for every toast; its timers end at its cleanup.
class ToastNotificationModal : public KelvarraComponent {
protected:
    void OnSetup() override;
    void OnCleanup() override;

private:
    friend class Component;
    explicit ToastNotificationModal(const std::shared_ptr<IUIBuilder>& builder);

    // None when the layout lacks them.
    std::shared_ptr<Platform::UI::Element> DialogBox() const;
    std::shared_ptr<Platform::UI::Element> StatusIndicator() const;

    void AnimateWidthToAuto(const std::shared_ptr<Platform::UI::Element>& element);
    void AnimateOpacityTo(const std::shared_ptr<Platform::UI::Element>& element, float target, int durationMs);
    // Seconds. Nobody awaits it: a cancelled wait ends it with a line on standard output, any other
    // failure ends it silently.
    Platform::AsyncTask<> FadeOutAfter(float delay);
    void ApplyToastType(ToastType type);
    void StartLoadingPulse();
    void RunPulseCycle();
    void StopLoadingPulse();
    void UpdateBorderRadius(float radius);

    // Cancels the waits of this toast's fade-out timers; cancelled at cleanup, which may run more
    // than once.
    std::stop_source _cts;
    // The style classes of the ToastType values, indexed by the value.
    static constexpr std::array<std::string_view, 4> ToastTypeClasses { "toast-none", "toast-success", "toast-error", "toast-loading" };
    // Only while the toast is of type Loading.
    std::shared_ptr<Platform::UI::Element> _loadingRing;
    static constexpr int WidthAnimMs = 200;
    static constexpr int OpacityAnimMs = 100;
};

} // namespace KelvarraUI
