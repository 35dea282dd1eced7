#pragma once

#include "Platform/Core/Vec2.h"
#include "Platform/Simulator/TouchFrame.h"

#include <vector>

namespace Platform {

// Scripted touches on the device's timeline (seconds from its start), in screen points: taps,
// one-finger drags and two-finger pinches. The input side reads one TouchFrame per frame.
class TouchScript {
public:
    TouchScript& Tap(double time, Vec2 position);
    // The finger moves evenly from `from` to `to` over the duration.
    TouchScript& Drag(double start, double duration, Vec2 from, Vec2 to);
    // Two fingers on a horizontal line through `centre`, their distance going evenly from one value
    // to the other over the duration.
    TouchScript& Pinch(double start, double duration, Vec2 centre, float fromDistance, float toDistance);

    // The touches of a frame at `time` whose previous frame was at `previousTime`. A tap counts in
    // the frame whose span (previousTime, time] holds it; where gestures overlap, a pinch's fingers win.
    TouchFrame Evaluate(double previousTime, double time) const;

private:
    enum class Kind { Tap, Drag, Pinch };
    struct Gesture {
        Kind Type { Kind::Tap };
        double Start { 0.0 };
        double Duration { 0.0 };
        Vec2 From {};
        Vec2 To {};
        float FromDistance { 0.0f };
        float ToDistance { 0.0f };
    };

    std::vector<Gesture> _gestures;
};

} // namespace Platform
