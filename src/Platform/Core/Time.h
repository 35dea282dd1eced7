#pragma once

#include "Platform/Core/IClock.h"

#include <memory>

namespace Platform {

class FrameLoop;

// The frame clock. The frame loop moves it at the start of every frame; reads are main-thread
// values except RealtimeSinceStartup, which reads the clock itself and is safe on any thread.
// The app has no time scale, so frame time and unscaled time are the same scale.
class Time {
public:
    // Seconds between the start of the previous frame and the start of this one (0 in the first).
    static float DeltaTime();
    // Seconds from start-up to the start of this frame.
    static float UnscaledTime();
    static double UnscaledTimeAsDouble();
    // Seconds from start-up to now, read live (it moves within a frame).
    static double RealtimeSinceStartup();
    // Frames begun since start-up: 0 before the first frame, 1 during it.
    static int FrameCount();

    // Installs the clock and starts time afresh at 0 (none restores the steady clock).
    // Returns the previous clock.
    static std::shared_ptr<IClock> InstallClock(std::shared_ptr<IClock> clock);

private:
    friend class FrameLoop;

    static void BeginFrame();
    // Start-up is now: frame counter 0, times 0.
    static void Restart();
};

} // namespace Platform
