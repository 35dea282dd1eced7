#include "UserInterface/Kelvarra/KelvarraUserInterface.h"

#include "UserInterface/Kelvarra/Components/ToastNotificationModal.h"

#include <utility>

namespace KelvarraUI {

void KelvarraUserInterface::SendToastNotification(ToastType type, std::string text, float delay)
{
    // The open toast's bindings follow these writes before it is replaced.
    ToastNotificationType.SetValue(type);
    ToastNotificationBody.SetValue(std::move(text));
    ToastNotificationDelay.SetValue(delay);
    SetModal<ToastNotificationModal>();
}

} // namespace KelvarraUI
