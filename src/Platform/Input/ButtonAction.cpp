/*
 * Dates each performance one frame ahead: a tap during frame 5 stores 6, so it reads true
 * throughout frame 6.
 */
#include "Platform/Input/ButtonAction.h"

#include "Platform/Core/Time.h"

namespace Platform {

bool ButtonAction::WasPerformedThisFrame() const { return _performedFrame != 0 && _performedFrame == Time::FrameCount(); }

void ButtonAction::Perform() { _performedFrame = Time::FrameCount() + 1; }

void ButtonAction::Press()
{
    _pressed = true;
    Perform();
}

} // namespace Platform
