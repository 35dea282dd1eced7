// Apart from the tests: Xlib's macros (None, Bool) clash with GoogleTest's names.
#include "OtherDisplayClient.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace Testing {

bool DestroyFromAnotherClient(std::uint32_t sdlWindowId)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* window = SDL_GetWindowFromID(sdlWindowId);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    Display* other = XOpenDisplay(nullptr);
    if (!other) {
        return false;
    }
    XDestroyWindow(other, info.info.x11.window);
    XCloseDisplay(other);
    return true;
}

} // namespace Testing
