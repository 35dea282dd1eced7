#pragma once

#include "Platform/Services/RefreshRate.h"

namespace Platform {

// The phone's display: the current mode's refresh rate and the frame rate the app asks for.
// Main thread only.
class Display {
public:
    static constexpr int NoTargetFrameRate = -1;

    static RefreshRate CurrentRefreshRate();
    // The simulated device and the tests choose the mode.
    static void SetCurrentRefreshRate(RefreshRate rate);

    // NoTargetFrameRate until the app sets one.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
};

} // namespace Platform
