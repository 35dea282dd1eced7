#include "Platform/UI/Button.h"

#include "Platform/UI/ClickEvent.h"

namespace Platform::UI {

Button::Button() : Button(std::string()) { }

Button::Button(std::string text) : Label(std::move(text))
{
    // The callback lives in the element itself, so `this` outlives it.
    RegisterCallback<ClickEvent>([this](ClickEvent&) { OnClicked.Raise(); });
}

} // namespace Platform::UI
