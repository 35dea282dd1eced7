/*
 * Turns SDL events into state that is polled once a frame. Handle records what happened; Touches,
 * TakePointerEvents and TakeMotion hand it over and empty what may be reported only once, such as
 * a tap, drag movement, mouse look or reset. Held keys stay set until their release arrives. Mouse
 * positions pass through the fit into screen pixels with y down, which pointer events keep and
 * touch frames flip.
 */
#include "Platform/Window/WindowInput.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace Platform {

namespace {

float Direction(bool positive, bool negative) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }

} // namespace

WindowInput::WindowInput(ScreenFit fit) : _fit(fit) { }

Vec2 WindowInput::Pixel(int windowX, int windowY) const
{
    // The half aims at the middle of the window pixel instead of its top-left corner.
    return _fit.ScreenPixel({ static_cast<float>(windowX) + 0.5f, static_cast<float>(windowY) + 0.5f });
}

// On a screen 2000 high, a pixel at y 500 becomes a touch at y 1500.
Vec2 WindowInput::TouchPoint(Vec2 pixel) const { return { pixel.x, static_cast<float>(_fit.ScreenHeight) - pixel.y }; }

void WindowInput::Handle(const SDL_Event& event, double now)
{
    switch (event.type) {
    case SDL_QUIT:
        _quit = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            _quit = true;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Repeats of a held key are dropped; otherwise holding R would ask for a reset again after
        // each TakeMotion.
        if (event.key.repeat == 0) {
            Key(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
        }
        break;
    case SDL_MOUSEBUTTONDOWN: {
        const Vec2 pixel = Pixel(event.button.x, event.button.y);
        // A press in the margins starts nothing, but moves and releases are not tested, so a drag
        // may run off the screen and still end.
        if (!_fit.Contains(pixel)) {
            break;
        }
        if (event.button.button == SDL_BUTTON_LEFT && !_fingerDown) {
            _fingerDown = true;
            _finger = _fingerStart = pixel;
            _dragging = false;
            _pointer.push_back({ PointerEvent::Kind::Down, pixel });
        } else if (event.button.button == SDL_BUTTON_RIGHT && !_pinch) {
            // LastNotch stays empty here, so the timeout in Touches leaves this pinch alone and
            // the button's release ends it.
            _pinch = Pinch { .Centre = pixel, .Anchor = pixel };
        }
        break;
    }
    case SDL_MOUSEMOTION: {
        if (_lookHeld) {
            // Look is summed in the window's own units, not scaled by the fit.
            _look += Vec2 { static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel) };
        }
        const Vec2 pixel = Pixel(event.motion.x, event.motion.y);
        if (_pinch && !_pinch->ByWheel) {
            // Up spreads the fingers, down brings them together.
            _pinch->Spread = std::max(MinimumSpread, PinchSpread + (_pinch->Anchor.y - pixel.y));
        }
        if (_fingerDown) {
            // Once past the slop the finger stays a drag, even if it returns to where it started.
            if (!_dragging && Vec2::Distance(pixel, _fingerStart) > TapSlop) {
                _dragging = true;
            }
            if (_dragging) {
                // _finger follows every move, so travel within the slop is left out: moves to 5,
                // 10 and 15 pixels add only the last 5.
                _dragDelta += TouchPoint(pixel) - TouchPoint(_finger);
            }
            _finger = pixel;
            _pointer.push_back({ PointerEvent::Kind::Move, pixel });
        }
        break;
    }
    case SDL_MOUSEBUTTONUP: {
        const Vec2 pixel = Pixel(event.button.x, event.button.y);
        if (event.button.button == SDL_BUTTON_LEFT && _fingerDown) {
            if (_dragging) {
                _dragDelta += TouchPoint(pixel) - TouchPoint(_finger);
                // _dragging stays set so that the next Touches still reports the final movement,
                // and clears both flags after it.
                _dragEnded = true;
            } else {
                _tap = pixel;
            }
            _fingerDown = false;
            _finger = pixel;
            _pointer.push_back({ PointerEvent::Kind::Up, pixel });
        } else if (event.button.button == SDL_BUTTON_RIGHT && _pinch && !_pinch->ByWheel) {
            _pinch.reset();
        }
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.y == 0) {
            break;
        }
        const Vec2 pixel = Pixel(event.wheel.mouseX, event.wheel.mouseY);
        if (!_pinch) {
            if (!_fit.Contains(pixel)) {
                break;
            }
            _pinch = Pinch { .Centre = pixel, .ByWheel = true, .Anchor = pixel };
        } else if (!_pinch->ByWheel) {
            // A right-button pinch under way keeps its own fingers.
            break;
        }
        // A flipped wheel reports its sign reversed; negating it makes a positive count always
        // spread the fingers.
        const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        _pinch->Spread = std::max(MinimumSpread, _pinch->Spread + WheelStep * static_cast<float>(notches));
        // Touches compares this with its own time, so both callers must use the same clock.
        _pinch->LastNotch = now;
        break;
    }
    default:
        break;
    }
}

void WindowInput::Key(int scancode, bool down)
{
    if (down) {
        _keyPressed = true;
    }
    switch (scancode) {
    case SDL_SCANCODE_W: _forward = down; break;
    case SDL_SCANCODE_S: _back = down; break;
    case SDL_SCANCODE_A: _left = down; break;
    case SDL_SCANCODE_D: _right = down; break;
    case SDL_SCANCODE_Q: _rise = down; break;
    case SDL_SCANCODE_E: _sink = down; break;
    case SDL_SCANCODE_LEFT: _turnLeft = down; break;
    case SDL_SCANCODE_RIGHT: _turnRight = down; break;
    case SDL_SCANCODE_UP: _tiltUp = down; break;
    case SDL_SCANCODE_DOWN: _tiltDown = down; break;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: _lookHeld = down; break;
    // Latched until TakeMotion, so a press and release between two calls still counts.
    case SDL_SCANCODE_R: _reset = _reset || down; break;
    default: break;
    }
}

TouchFrame WindowInput::Touches(double now)
{
    TouchFrame frame;
    if (_tap) {
        frame.TapPerformed = true;
        frame.TapPosition = TouchPoint(*_tap);
        _tap.reset();
    }
    if (_fingerDown) {
        frame.Touch0Held = true;
        frame.Touch0 = TouchPoint(_finger);
    }
    if (_dragging) {
        frame.Dragging = true;
        frame.DragDelta = _dragDelta;
        _dragDelta = {};
        if (_dragEnded) {
            _dragging = _dragEnded = false;
        }
    }
    if (_pinch && _pinch->LastNotch && now - *_pinch->LastNotch > WheelPinchSeconds) {
        _pinch.reset();
    }
    if (_pinch) {
        // The first frame gives the reader a baseline to measure from: one notch up before it
        // shows 300 now and 340 on the next call.
        const float spread = _pinch->Reported ? _pinch->Spread : PinchSpread;
        _pinch->Reported = true;
        const Vec2 centre = TouchPoint(_pinch->Centre);
        // Replaces the left button's finger set above. A centre at x 500 with spread 300 puts the
        // touches at 350 and 650.
        frame.Touch0Held = frame.Touch1Held = true;
        frame.Touch0 = centre - Vec2 { spread / 2.0f, 0.0f };
        frame.Touch1 = centre + Vec2 { spread / 2.0f, 0.0f };
    }
    return frame;
}

std::vector<PointerEvent> WindowInput::TakePointerEvents() { return std::exchange(_pointer, {}); }

MotionIntent WindowInput::TakeMotion()
{
    MotionIntent intent;
    // Opposite keys held together cancel to 0.
    intent.Forward = Direction(_forward, _back);
    intent.Right = Direction(_right, _left);
    intent.Up = Direction(_rise, _sink);
    intent.Yaw = Direction(_turnRight, _turnLeft);
    intent.Pitch = Direction(_tiltUp, _tiltDown);
    intent.Look = std::exchange(_look, {});
    intent.Reset = std::exchange(_reset, false);
    return intent;
}

} // namespace Platform
