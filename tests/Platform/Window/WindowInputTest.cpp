// The window's mouse and keys as the phone's touch screen and the hands that move it.
#include "Platform/Window/WindowInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Platform::MotionIntent;
using Platform::PointerEvent;
using Platform::ScreenFit;
using Platform::TouchFrame;
using Platform::Vec2;
using Platform::WindowInput;

constexpr int ScreenWidth = 1080;
constexpr int ScreenHeight = 2340;

// Half the screen's size: one window pixel is two screen pixels, with no margins.
ScreenFit HalfSize() { return ScreenFit::Of(ScreenWidth, ScreenHeight, 540, 1170); }

SDL_Event Button(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event event {};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}
SDL_Event Down(int x, int y) { return Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y); }
SDL_Event Up(int x, int y) { return Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y); }
SDL_Event RightDown(int x, int y) { return Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, x, y); }
SDL_Event RightUp(int x, int y) { return Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, x, y); }
// The position and the relative movement are set apart. The touch cases leave dx and dy at zero,
// so their drags must come from the positions; the look cases pass dx and dy, which is what
// looking adds up.
SDL_Event Move(int x, int y, int dx = 0, int dy = 0)
{
    SDL_Event event {};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    return event;
}
// The pointer's place travels in the wheel event itself, so a pinch can be centred without a mouse
// movement before it.
SDL_Event Wheel(int notches, int x, int y)
{
    SDL_Event event {};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
    return event;
}
// Keys are told apart by scancode, the place on the keyboard, not by the letter the layout gives.
SDL_Event Key(SDL_Scancode key, bool down, bool repeat = false)
{
    SDL_Event event {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = key;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

// What the app reads in a frame, the fields that matter to a case.
struct Expected {
    // A position or delta is compared only when its flag is set, so a case leaves out the values
    // that don't count. An Expected with nothing filled in means no tap, no finger and no drag.
    bool Tap { false };
    Vec2 TapAt {};
    bool Held0 { false };
    Vec2 Touch0 {};
    bool Held1 { false };
    Vec2 Touch1 {};
    bool Dragging { false };
    Vec2 Delta {};
};

// Window events, then a frame read at a moment: a case is a list of such steps.
struct Step {
    std::vector<SDL_Event> Events;
    // Used both for handling the events and for reading the frame, in seconds. It lets a case run
    // past the time a wheel pinch lasts without waiting.
    double Time { 0.0 };
    Expected Frame;
};

struct TouchCase {
    std::string Name;
    ScreenFit Fit;
    std::vector<Step> Steps;
};

// Screen pixel (2x + 1, 2y + 1) of window pixel (x, y); touches count y up from the bottom.
constexpr Vec2 Touch(int windowX, int windowY)
{
    // Window pixel (100, 200) covers two screen pixels each way and its middle is (201, 401)
    // counted from the top, so the touch is at (201, 2340 - 401) = (201, 1939).
    return { static_cast<float>(2 * windowX + 1), static_cast<float>(ScreenHeight - (2 * windowY + 1)) };
}

class WindowInputTouches : public testing::TestWithParam<TouchCase> { };

TEST_P(WindowInputTouches, AreWhatTheAppReads)
{
    // One input serves all the steps of a case, since a held finger, a drag or a pinch carries
    // over from one frame to the next.
    WindowInput input(GetParam().Fit);
    int index = 0;
    for (const Step& step : GetParam().Steps) {
        for (const SDL_Event& event : step.Events) {
            input.Handle(event, step.Time);
        }
        // Read once per step, after its events: the read uses up the tap and the drag delta, which
        // is why the empty steps that follow expect neither.
        const TouchFrame frame = input.Touches(step.Time);
        const Expected& want = step.Frame;
        SCOPED_TRACE("frame " + std::to_string(index++));
        EXPECT_EQ(frame.TapPerformed, want.Tap);
        if (want.Tap) {
            EXPECT_EQ(frame.TapPosition, want.TapAt);
        }
        EXPECT_EQ(frame.Touch0Held, want.Held0);
        if (want.Held0) {
            EXPECT_EQ(frame.Touch0, want.Touch0);
        }
        EXPECT_EQ(frame.Touch1Held, want.Held1);
        if (want.Held1) {
            EXPECT_EQ(frame.Touch1, want.Touch1);
        }
        EXPECT_EQ(frame.Dragging, want.Dragging);
        if (want.Dragging) {
            EXPECT_EQ(frame.DragDelta, want.Delta);
        }
    }
}

// The window's middle pixel, as the touch (541, 1169).
const Vec2 Centre = Touch(270, 585);
// From the middle of a pinch to either finger. The two lie level, PinchSpread apart, so each is
// half of it away.
const Vec2 Half { WindowInput::PinchSpread / 2.0f, 0.0f };
// One wheel notch changes the gap by WheelStep, so each finger moves by half of that.
const Vec2 Notch { WindowInput::WheelStep / 2.0f, 0.0f };

// A tap or a drag's last movement is still reported in the frame where the finger lifts, with
// Held0 already false. In the drag, ten window pixels right and ten down give (20, -20), as touch
// y counts up. In the wheel case, one notch out and two back leave the fingers one notch inside
// their start, and the pinch stays about its first centre though the pointer is now at (10, 10).
// With a pinch and a left press together, the pinch takes both touches and no drag is reported.
INSTANTIATE_TEST_SUITE_P(Cases, WindowInputTouches,
    testing::Values(
        TouchCase { "ClickIsATapOnce", HalfSize(),
            { { { Down(100, 200), Up(100, 200) }, 0.0, { .Tap = true, .TapAt = Touch(100, 200) } }, { {}, 0.1, {} } } },
        TouchCase { "HeldFingerTapsWhereItLifts", HalfSize(),
            { { { Down(100, 200) }, 0.0, { .Held0 = true, .Touch0 = Touch(100, 200) } },
                // Four window pixels are eight screen pixels, within the slop.
                { { Move(104, 200), Up(104, 200) }, 0.1, { .Tap = true, .TapAt = Touch(104, 200) } } } },
        TouchCase { "DragMovesByTheFrameAndEndsWithoutATap", HalfSize(),
            { { { Down(100, 200), Move(130, 200) }, 0.0, { .Held0 = true, .Touch0 = Touch(130, 200), .Dragging = true, .Delta = { 60.0f, 0.0f } } },
                { { Move(140, 210), Up(140, 210) }, 0.1, { .Dragging = true, .Delta = { 20.0f, -20.0f } } }, { {}, 0.2, {} } } },
        TouchCase { "ClickInTheMarginIsNoTouch", ScreenFit::Of(ScreenWidth, ScreenHeight, 800, 1170),
            { { { Down(10, 200), Up(10, 200) }, 0.0, {} } } },
        TouchCase { "WheelPinchesAboutThePointerThenLifts", HalfSize(),
            { // The first frame shows the fingers where they land; the notch spreads them after.
                { { Wheel(1, 270, 585) }, 0.0, { .Held0 = true, .Touch0 = Centre - Half, .Held1 = true, .Touch1 = Centre + Half } },
                { {}, 0.1, { .Held0 = true, .Touch0 = Centre - Half - Notch, .Held1 = true, .Touch1 = Centre + Half + Notch } },
                { { Wheel(-2, 10, 10) }, 0.2, { .Held0 = true, .Touch0 = Centre - Half + Notch, .Held1 = true, .Touch1 = Centre + Half - Notch } },
                { {}, 0.2 + WindowInput::WheelPinchSeconds + 0.01, {} } } },
        TouchCase { "RightDragUpSpreadsTheFingers", HalfSize(),
            { { { RightDown(270, 585) }, 0.0, { .Held0 = true, .Touch0 = Centre - Half, .Held1 = true, .Touch1 = Centre + Half } },
                // 25 window pixels up are 50 screen pixels more between the fingers.
                { { Move(270, 560) }, 0.1, { .Held0 = true, .Touch0 = Centre - Half - Vec2 { 25.0f, 0.0f }, .Held1 = true, .Touch1 = Centre + Half + Vec2 { 25.0f, 0.0f } } },
                { { RightUp(270, 560) }, 0.2, {} } } },
        TouchCase { "PinchFingersWinOverTheDraggingOne", HalfSize(),
            { { { Down(100, 200), Wheel(1, 270, 585) }, 0.0, { .Held0 = true, .Touch0 = Centre - Half, .Held1 = true, .Touch1 = Centre + Half } } } }),
    [](const testing::TestParamInfo<TouchCase>& info) { return info.param.Name; });

TEST(WindowInput, TheUiGetsTheFingerAsPointerEventsInScreenPixels)
{
    WindowInput input(HalfSize());
    // The right button's press, move and release are mixed in to show that they reach the UI as
    // nothing: only the three left-button events are expected.
    for (const SDL_Event& event : { Down(100, 200), Move(130, 200), Up(130, 200), RightDown(5, 5), Move(6, 6), RightUp(6, 6) }) {
        input.Handle(event, 0.0);
    }
    // Unlike the touches, pointer events keep y counting down from the top: window (100, 200) is
    // (201, 401) here, not (201, 1939).
    const std::vector<PointerEvent> expected { { PointerEvent::Kind::Down, { 201.0f, 401.0f } }, { PointerEvent::Kind::Move, { 261.0f, 401.0f } },
        { PointerEvent::Kind::Up, { 261.0f, 401.0f } } };
    EXPECT_EQ(input.TakePointerEvents(), expected);
    // Taking the events empties the queue, so a second read in the same frame finds none.
    EXPECT_TRUE(input.TakePointerEvents().empty());
}

struct MotionCase {
    std::string Name;
    std::vector<SDL_Event> Events;
    MotionIntent Expected;
};

class WindowInputMotion : public testing::TestWithParam<MotionCase> { };

TEST_P(WindowInputMotion, IsWhatTheKeysAndMouseAsk)
{
    WindowInput input(HalfSize());
    for (const SDL_Event& event : GetParam().Events) {
        input.Handle(event, 0.0);
    }
    const MotionIntent intent = input.TakeMotion();
    // Exact comparison holds because the key axes are whole numbers and the look is a sum of small
    // whole pixel counts.
    EXPECT_EQ(intent.Forward, GetParam().Expected.Forward);
    EXPECT_EQ(intent.Right, GetParam().Expected.Right);
    EXPECT_EQ(intent.Up, GetParam().Expected.Up);
    EXPECT_EQ(intent.Yaw, GetParam().Expected.Yaw);
    EXPECT_EQ(intent.Pitch, GetParam().Expected.Pitch);
    EXPECT_EQ(intent.Look, GetParam().Expected.Look);
    EXPECT_EQ(intent.Reset, GetParam().Expected.Reset);
}

// Opposite keys add up to zero. Look sums the movements made while shift is down, (6, -4) and (4,
// 0) to (10, -4), in window pixels: it isn't doubled to screen pixels as touches are. R counts
// from its press, so releasing it before the read doesn't lose the reset. A repeated key-down must
// not add a second 1.0 to the walk.
INSTANTIATE_TEST_SUITE_P(Cases, WindowInputMotion,
    testing::Values(MotionCase { "NothingHeld", {}, {} }, MotionCase { "WWalksOn", { Key(SDL_SCANCODE_W, true) }, { .Forward = 1.0f } },
        MotionCase { "SWalksBack", { Key(SDL_SCANCODE_S, true) }, { .Forward = -1.0f } },
        MotionCase { "WAndSCancel", { Key(SDL_SCANCODE_W, true), Key(SDL_SCANCODE_S, true) }, {} },
        MotionCase { "ReleasedKeyStops", { Key(SDL_SCANCODE_W, true), Key(SDL_SCANCODE_W, false) }, {} },
        MotionCase { "ADStepAside", { Key(SDL_SCANCODE_A, true) }, { .Right = -1.0f } },
        MotionCase { "DStepsRight", { Key(SDL_SCANCODE_D, true) }, { .Right = 1.0f } },
        MotionCase { "QRises", { Key(SDL_SCANCODE_Q, true) }, { .Up = 1.0f } },
        MotionCase { "ESinks", { Key(SDL_SCANCODE_E, true) }, { .Up = -1.0f } },
        MotionCase { "LeftArrowTurnsLeft", { Key(SDL_SCANCODE_LEFT, true) }, { .Yaw = -1.0f } },
        MotionCase { "UpArrowTiltsUp", { Key(SDL_SCANCODE_UP, true) }, { .Pitch = 1.0f } },
        MotionCase { "DownArrowTiltsDown", { Key(SDL_SCANCODE_DOWN, true) }, { .Pitch = -1.0f } },
        MotionCase { "MouseWithShiftLooks", { Key(SDL_SCANCODE_LSHIFT, true), Move(10, 10, 6, -4), Move(20, 10, 4, 0) }, { .Look = { 10.0f, -4.0f } } },
        MotionCase { "MouseAloneDoesNotLook", { Move(10, 10, 6, -4) }, {} },
        MotionCase { "RGoesBackToTheStart", { Key(SDL_SCANCODE_R, true), Key(SDL_SCANCODE_R, false) }, { .Reset = true } },
        MotionCase { "ARepeatedKeyIsTheSameKey", { Key(SDL_SCANCODE_W, true), Key(SDL_SCANCODE_W, true, true) }, { .Forward = 1.0f } }),
    [](const testing::TestParamInfo<MotionCase>& info) { return info.param.Name; });

TEST(WindowInput, LookAndResetAreTakenOnceHeldKeysStay)
{
    WindowInput input(HalfSize());
    // The right shift key enables looking just as the left one does in the cases above.
    for (const SDL_Event& event : { Key(SDL_SCANCODE_W, true), Key(SDL_SCANCODE_RSHIFT, true), Move(1, 1, 5, 5), Key(SDL_SCANCODE_R, true) }) {
        input.Handle(event, 0.0);
    }
    EXPECT_TRUE(input.KeyPressed());
    const MotionIntent first = input.TakeMotion();
    EXPECT_TRUE(first.Reset);
    EXPECT_EQ(first.Look, Vec2(5.0f, 5.0f));
    // W is still down, so Forward stays. Shift and R are still down too, but without new movement
    // or a new press they give no look and no reset.
    EXPECT_EQ(input.TakeMotion(), MotionIntent { .Forward = 1.0f });
}

TEST(WindowInput, ClosingTheWindowAsksToQuit)
{
    for (const bool viaWindow : { false, true }) {
        WindowInput input(HalfSize());
        EXPECT_FALSE(input.QuitRequested());
        SDL_Event event {};
        event.type = viaWindow ? SDL_WINDOWEVENT : SDL_QUIT;
        // Only a window event carries this field. For SDL_QUIT the type alone asks to quit.
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        input.Handle(event, 0.0);
        EXPECT_TRUE(input.QuitRequested());
        // Closing the window must not pass for a key press.
        EXPECT_FALSE(input.KeyPressed());
    }
}

} // namespace
