/*
 * Turns each frame's touch readings into a new scale or rotation for one placed object. A tick
 * tries the pinch first and falls back to the drag, so the two never act in the same frame. The
 * pinch is carried between frames by a flag and the last finger distance, which means something
 * only while the flag is set. A reader that was never wired counts as no input, and an object
 * destroyed elsewhere counts as none.
 */
#include "AR/PrefabManipulatorSystem.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Vec3.h"
#include "Platform/Input/ButtonAction.h"
#include "Platform/Input/Vec2Action.h"

#include <optional>

namespace KelvarraAR {

namespace {

std::optional<Platform::Vec2> Read(const std::shared_ptr<Platform::Vec2Action>& action)
{
    return action ? action->TryReadValue() : std::nullopt;
}

bool Held(const std::shared_ptr<Platform::ButtonAction>& action) { return action && action->IsPressed(); }

// Below the minimum gives the minimum, above the maximum the maximum.
float Clamp(float value, float minimum, float maximum)
{
    if (value < minimum) {
        return minimum;
    }
    return value > maximum ? maximum : value;
}

} // namespace

bool PrefabManipulatorSystem::HasObject() const { return _interactable && !_interactable->IsDestroyed(); }

void PrefabManipulatorSystem::DisableSystem()
{
    if (HasObject()) {
        _interactable->Destroy();
    }
    _interactable.reset();
}

void PrefabManipulatorSystem::TickSystem()
{
    if (!HasObject()) {
        return;
    }
    const auto touch0 = Read(_touch0DragPositionReader);
    const auto touch1 = Read(_touch1DragPositionReader);
    if (touch0 && touch1 && Held(_touch0HoldReader) && Held(_touch1HoldReader)) {
        ApplyScale(*touch0, *touch1);
        return;
    }
    // Any frame without a full pinch ends it, so the next one records a fresh distance. Otherwise
    // the scale would jump by the change made while the fingers were up.
    _pinching = false;
    // At the default sensitivity of 40 the factor is -0.8, so a drag of 10 pixels to the right
    // turns the object by -8 degrees.
    if (const auto drag = Read(_dragDeltaInputReader)) {
        // Clockwise as seen from above counts positive, so a drag to the right turns the other way.
        _interactable->Transform().Rotate(RotateSensitivity / -50.0f * drag->x, Platform::Vec3::Up());
    }
}

void PrefabManipulatorSystem::ApplyScale(Platform::Vec2 pos1, Platform::Vec2 pos2)
{
    const float distance = Platform::Vec2::Distance(pos1, pos2);
    if (!_pinching) {
        _pinchAxis = Axis(pos1, pos2);
        _pinching = true;
        _lastPinchDistance = distance;
        return;
    }
    // At sensitivity 50 each pixel adds 0.01: fingers moving from 200 to 210 pixels apart give
    // 1.1, which takes a scale of 0.5 to 0.55.
    const float factor = (distance - _lastPinchDistance) * (ScaleSensitivity / 50.0f * 0.01f) + 1.0f;
    _lastPinchDistance = distance;
    // Closing by 100 pixels in one frame at sensitivity 50 gives zero, which would collapse the
    // object. The negated test rejects a NaN as well. The distance is already stored, so a skipped
    // step is not applied later.
    if (!(factor > 0.0f) || !HasObject()) {
        return;
    }
    Platform::Vec3& scale = _interactable->Transform().LocalScale;
    scale = { Clamp(scale.x * factor, MinMaxScale.x, MinMaxScale.y), Clamp(scale.y * factor, MinMaxScale.x, MinMaxScale.y),
        Clamp(scale.z * factor, MinMaxScale.x, MinMaxScale.y) };
}

} // namespace KelvarraAR
