/*
 * Turns a list of timed gestures into the touch state of a single frame. Tap, Drag and Pinch
 * append to the list and return the script, so calls can be chained. Evaluate scans the whole list
 * in the order of adding and remembers nothing between calls, so the caller must pass each frame's
 * previous time for taps and drag deltas to come out once.
 */
#include "Platform/Simulator/TouchScript.h"

#include <algorithm>

namespace Platform {

namespace {

float Progress(double start, double duration, double time)
{
    // A zero, negative or NaN duration counts as finished, which also avoids dividing by zero.
    if (!(duration > 0.0)) {
        return 1.0f;
    }
    return static_cast<float>(std::clamp((time - start) / duration, 0.0, 1.0));
}

} // namespace

TouchScript& TouchScript::Tap(double time, Vec2 position)
{
    _gestures.push_back({ Kind::Tap, time, 0.0, position, position });
    return *this;
}

TouchScript& TouchScript::Drag(double start, double duration, Vec2 from, Vec2 to)
{
    _gestures.push_back({ Kind::Drag, start, duration, from, to });
    return *this;
}

TouchScript& TouchScript::Pinch(double start, double duration, Vec2 centre, float fromDistance, float toDistance)
{
    _gestures.push_back({ Kind::Pinch, start, duration, centre, centre, fromDistance, toDistance });
    return *this;
}

TouchFrame TouchScript::Evaluate(double previousTime, double time) const
{
    TouchFrame frame;
    for (const Gesture& g : _gestures) {
        const double end = g.Start + g.Duration;
        switch (g.Type) {
        case Kind::Tap:
            // Open at the start, closed at the end: a tap at 1.0 belongs to the frame 0.9 to 1.0,
            // not to 1.0 to 1.1.
            if (g.Start > previousTime && g.Start <= time) {
                frame.TapPerformed = true;
                frame.TapPosition = g.From;
            }
            break;
        case Kind::Drag:
            // The frame that passes the drag's end still gets the rest of its way.
            if (time >= g.Start && previousTime < end) {
                const auto at = [&](double t) { return g.From + (g.To - g.From) * Progress(g.Start, g.Duration, t); };
                // Touch1Held means an earlier pinch in the list already placed the fingers. A
                // later pinch simply overwrites them.
                if (time <= end && !frame.Touch1Held) {
                    frame.Touch0Held = true;
                    frame.Touch0 = at(time);
                }
                frame.Dragging = true;
                // A drag of 100 points from 2 s to 3 s gives a frame from 2.9 to 3.1 the last 10
                // points, with no finger held.
                frame.DragDelta = at(std::min(time, end)) - at(std::max(previousTime, g.Start));
            }
            break;
        case Kind::Pinch:
            if (time >= g.Start && time <= end) {
                const float distance = g.FromDistance + (g.ToDistance - g.FromDistance) * Progress(g.Start, g.Duration, time);
                frame.Touch0Held = true;
                frame.Touch0 = g.From - Vec2 { distance / 2.0f, 0.0f };
                frame.Touch1Held = true;
                frame.Touch1 = g.From + Vec2 { distance / 2.0f, 0.0f };
            }
            break;
        }
    }
    return frame;
}

} // namespace Platform
