#pragma once

#include <cstdint>

namespace Testing {

// Destroys the SDL window with this id through a connection of its own to the display, as another
// client (a window manager, xdotool) would. False when the window is not on an X11 display.
bool DestroyFromAnotherClient(std::uint32_t sdlWindowId);

} // namespace Testing
