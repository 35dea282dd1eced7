/*
 * Keeps the screen's size and orientation in one shared state, which Set replaces and the getters
 * read.
 */
#include "Platform/Services/Screen.h"

namespace Platform {

namespace {

struct ScreenState {
    // These values answer until the first Set.
    int Width { 1080 };
    int Height { 1920 };
    ScreenOrientation Orientation { ScreenOrientation::Portrait };
};

ScreenState& State()
{
    static ScreenState state;
    return state;
}

} // namespace

int Screen::Width() { return State().Width; }

int Screen::Height() { return State().Height; }

ScreenOrientation Screen::Orientation() { return State().Orientation; }

void Screen::Set(int width, int height, ScreenOrientation orientation)
{
    // Replaces all three together, so size and orientation stay matched.
    State() = ScreenState { width, height, orientation };
}

} // namespace Platform
