#include "Platform/UI/DropDown.h"

#include "Platform/UI/ChangeEvent.h"

namespace Platform::UI {

void DropDown::SetValue(std::string value)
{
    if (value == _value) {
        return;
    }
    std::string previous = std::exchange(_value, std::move(value));
    ChangeEvent<std::string> event(std::move(previous), _value);
    SendEvent(event);
}

} // namespace Platform::UI
