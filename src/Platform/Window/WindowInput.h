#pragma once

#include "Platform/Simulator/TouchFrame.h"
#include "Platform/Window/MotionIntent.h"
#include "Platform/Window/PointerEvent.h"
#include "Platform/Window/ScreenFit.h"

#include <optional>
#include <vector>

union SDL_Event;

namespace Platform {

// The mouse and keyboard of a window as the phone's touch screen and the hands that move it. The
// left button is a finger: a click is a tap, a drag a one-finger drag. The wheel, or a drag with the
// right button, is a pinch by two fingers on a horizontal line about the pointer. W/A/S/D walk, Q/E
// rise and sink, the arrows (or the mouse with Shift held) look, R returns to the start.
// Main thread only.
class WindowInput {
public:
    // Screen pixels a finger may wander and still tap.
    static constexpr float TapSlop = 12.0f;
    // The fingers' distance when a pinch begins, and its change per wheel notch, in screen pixels.
    static constexpr float PinchSpread = 300.0f;
    static constexpr float WheelStep = 40.0f;
    // A wheel pinch lifts its fingers after this long without a notch.
    static constexpr double WheelPinchSeconds = 0.25;
    // The fingers never come closer than this.
    static constexpr float MinimumSpread = 20.0f;

    explicit WindowInput(ScreenFit fit);

    // Where the screen lies in the window, after a resize.
    void SetFit(ScreenFit fit) { _fit = fit; }
    const ScreenFit& Fit() const { return _fit; }

    // One event of the window at `now` seconds.
    void Handle(const SDL_Event& event, double now);

    // The touch screen in the frame at `now`: a tap is reported once, the drag's movement since the
    // last call. Pinching fingers win over the dragging one.
    TouchFrame Touches(double now);
    // The UI's pointer events since the last call, in order.
    std::vector<PointerEvent> TakePointerEvents();
    // The motion asked for; the mouse look and the reset are taken once.
    MotionIntent TakeMotion();

    // A key was pressed since the window opened.
    bool KeyPressed() const { return _keyPressed; }
    // The window was asked to close.
    bool QuitRequested() const { return _quit; }

private:
    struct Pinch {
        Vec2 Centre {};
        float Spread { PinchSpread };
        // The first frame of a pinch shows the fingers where they landed.
        bool Reported { false };
        bool ByWheel { false };
        // The wheel's last notch.
        std::optional<double> LastNotch;
        Vec2 Anchor {};
    };

    Vec2 Pixel(int windowX, int windowY) const;
    // Touch points are screen pixels from the bottom-left, y up.
    Vec2 TouchPoint(Vec2 pixel) const;
    void Key(int scancode, bool down);

    ScreenFit _fit;
    // The left button's finger.
    bool _fingerDown { false };
    Vec2 _finger {};
    Vec2 _fingerStart {};
    bool _dragging { false };
    bool _dragEnded { false };
    Vec2 _dragDelta {};
    std::optional<Vec2> _tap;
    std::optional<Pinch> _pinch;
    std::vector<PointerEvent> _pointer;

    bool _forward { false }, _back { false }, _left { false }, _right { false }, _rise { false }, _sink { false };
    bool _turnLeft { false }, _turnRight { false }, _tiltUp { false }, _tiltDown { false };
    bool _lookHeld { false };
    Vec2 _look {};
    bool _reset { false };
    bool _keyPressed { false };
    bool _quit { false };
};

} // namespace Platform
