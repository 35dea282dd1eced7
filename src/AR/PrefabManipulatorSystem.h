#pragma once

#include "AR/ISystem.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/Vec2.h"

#include <memory>
#include <utility>

namespace Platform {
class ButtonAction;
class GameObject;
class Vec2Action;
}

namespace KelvarraAR {

// The Manipulating mode: a two-finger pinch scales the placed object and a one-finger horizontal
// drag turns it about the vertical. The object is the mode's from the moment it is handed over
// until the mode is disabled, which destroys it.
class PrefabManipulatorSystem final : public Platform::SceneObject, public ISystem {
public:
    // A line through two screen points.
    struct Axis {
        Platform::Vec2 Start {};
        Platform::Vec2 End {};

        Axis() = default;
        Axis(Platform::Vec2 start, Platform::Vec2 end) : Start(start), End(end) { }

        Platform::Vec2 Direction() const { return End - Start; }
        // The foot of the perpendicular from the point on the line.
        Platform::Vec2 ProjectOnToAxis(Platform::Vec2 point) const
        {
            const Platform::Vec2 direction = Direction();
            return Start + direction * (Platform::Vec2::Dot(point - Start, direction) / Platform::Vec2::Dot(direction, direction));
        }
    };

    ARState State() const override { return ARState::Manipulating; }

    // Settings (the scene may override them).

    // Pinch sensitivity, 1 to 100: 50 gives 1 % of scale per pixel of finger-distance change.
    float ScaleSensitivity { 50.0f };
    // The range (minimum, maximum), within 0.1 to 2, to which every scale component is clamped.
    Platform::Vec2 MinMaxScale { 0.1f, 2.0f };
    // Drag sensitivity, 1 to 100: the turn is RotateSensitivity / -50 degrees per pixel of horizontal drag.
    float RotateSensitivity { 40.0f };

    // Scene wiring: the two touch positions, the two touches held, and the drag's movement since
    // the last frame, in pixels.
    void SetTouch0DragPositionReader(std::shared_ptr<Platform::Vec2Action> reader) { _touch0DragPositionReader = std::move(reader); }
    void SetTouch1DragPositionReader(std::shared_ptr<Platform::Vec2Action> reader) { _touch1DragPositionReader = std::move(reader); }
    void SetTouch0HoldReader(std::shared_ptr<Platform::ButtonAction> reader) { _touch0HoldReader = std::move(reader); }
    void SetTouch1HoldReader(std::shared_ptr<Platform::ButtonAction> reader) { _touch1HoldReader = std::move(reader); }
    void SetDragDeltaInputReader(std::shared_ptr<Platform::Vec2Action> reader) { _dragDeltaInputReader = std::move(reader); }

    // The placed object; the story manager sets it right before it enables this mode.
    const std::shared_ptr<Platform::GameObject>& Interactable() const { return _interactable; }
    void SetInteractable(std::shared_ptr<Platform::GameObject> interactable) { _interactable = std::move(interactable); }

    void EnableSystem() override { }
    // Destroys the object (at the end of the frame) and forgets it.
    void DisableSystem() override;
    // A pinch with both touches held scales; otherwise a drag turns.
    void TickSystem() override;

    // One pinch step: the first frame of a pinch records the finger distance; later frames scale by
    // its change.
    void ApplyScale(Platform::Vec2 pos1, Platform::Vec2 pos2);

private:
    friend class Platform::GameObject;
    PrefabManipulatorSystem() = default;

    bool HasObject() const;

    std::shared_ptr<Platform::Vec2Action> _touch0DragPositionReader;
    std::shared_ptr<Platform::Vec2Action> _touch1DragPositionReader;
    std::shared_ptr<Platform::ButtonAction> _touch0HoldReader;
    std::shared_ptr<Platform::ButtonAction> _touch1HoldReader;
    std::shared_ptr<Platform::Vec2Action> _dragDeltaInputReader;
    // Finger distance at the last pinch frame.
    float _lastPinchDistance { 0.0f };
    bool _pinching { false };
    // The touches of the pinch's first frame; recorded, read by nothing.
    Axis _pinchAxis {};
    std::shared_ptr<Platform::GameObject> _interactable;
};

} // namespace KelvarraAR
