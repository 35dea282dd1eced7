/*
 * Clicks and direct calls share one setter, which stores the new value before sending the event,
 * so handlers already read it from Value().
 */
#include "Platform/UI/Toggle.h"

#include "Platform/UI/ChangeEvent.h"
#include "Platform/UI/ClickEvent.h"

namespace Platform::UI {

Toggle::Toggle(bool value) : _value(value)
{
    RegisterCallback<ClickEvent>([this](ClickEvent&) { SetValue(!_value); });
}

void Toggle::SetValue(bool value)
{
    if (value == _value) {
        return;
    }
    const bool previous = _value;
    _value = value;
    ChangeEvent<bool> event(previous, value);
    SendEvent(event);
}

} // namespace Platform::UI
