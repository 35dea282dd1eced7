/*
 * Translates each touch frame from the device into changes on the input actions that MainScene
 * hands to the placer and the manipulator. The subscription made in the constructor drives Apply
 * until the object is destroyed.
 */
#include "app/SimulatedInput.h"

#include "Platform/Input/ButtonAction.h"
#include "Platform/Input/Vec2Action.h"
#include "Platform/Simulator/SimulatedDevice.h"
#include "Platform/Simulator/TouchFrame.h"

namespace Kelvarra {

namespace {

void Hold(Platform::ButtonAction& action, bool held)
{
    // Acts only on a change: held, held, released gives one Press, nothing, then one Release.
    if (held && !action.IsPressed()) {
        action.Press();
    } else if (!held && action.IsPressed()) {
        action.Release();
    }
}

void Follow(Platform::Vec2Action& action, bool readable, Platform::Vec2 value)
{
    if (readable) {
        action.SetValue(value);
    } else {
        // Cleared rather than left, so a lifted finger's last position is not read as current.
        action.ClearValue();
    }
}

} // namespace

SimulatedInput::SimulatedInput(const std::shared_ptr<Platform::SimulatedDevice>& device)
    : SpawnObject(std::make_shared<Platform::ButtonAction>("Spawn Object"))
    , TapStartPosition(std::make_shared<Platform::Vec2Action>("Tap Start Position"))
    , Touch0Position(std::make_shared<Platform::Vec2Action>("Touch 0 Position"))
    , Touch1Position(std::make_shared<Platform::Vec2Action>("Touch 1 Position"))
    , Touch0Hold(std::make_shared<Platform::ButtonAction>("Touch 0 Hold"))
    , Touch1Hold(std::make_shared<Platform::ButtonAction>("Touch 1 Hold"))
    , DragDelta(std::make_shared<Platform::Vec2Action>("Drag Delta"))
{
    // The device outlives the scene; the subscription ends with this object.
    _touches = device->OnTouches.Subscribe([this](const Platform::TouchFrame& touches) { Apply(touches); });
}

// The callback holds a raw this, so it must not stay subscribed once the object is gone.
void SimulatedInput::OnDestroyed() { _touches.Unsubscribe(); }

void SimulatedInput::Apply(const Platform::TouchFrame& touches)
{
    if (touches.TapPerformed) {
        // Set before Perform, so that whoever reacts to the tap already reads its position.
        TapStartPosition->SetValue(touches.TapPosition);
        SpawnObject->Perform();
    }
    Follow(*Touch0Position, touches.Touch0Held, touches.Touch0);
    Follow(*Touch1Position, touches.Touch1Held, touches.Touch1);
    Hold(*Touch0Hold, touches.Touch0Held);
    Hold(*Touch1Hold, touches.Touch1Held);
    Follow(*DragDelta, touches.Dragging, touches.DragDelta);
}

} // namespace Kelvarra
