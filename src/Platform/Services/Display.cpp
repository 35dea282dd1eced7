/*
 * Keeps the refresh rate and target frame rate in one State, created on first use and shared by
 * the static getters and setters, which store values unchecked and without locking.
 */
#include "Platform/Services/Display.h"

namespace Platform {

namespace {

struct State {
    RefreshRate Rate;
    int TargetFrameRate { Display::NoTargetFrameRate };
};

State& Current()
{
    static State state;
    return state;
}

} // namespace

RefreshRate Display::CurrentRefreshRate() { return Current().Rate; }

void Display::SetCurrentRefreshRate(RefreshRate rate) { Current().Rate = rate; }

int Display::TargetFrameRate() { return Current().TargetFrameRate; }

void Display::SetTargetFrameRate(int framesPerSecond) { Current().TargetFrameRate = framesPerSecond; }

} // namespace Platform
