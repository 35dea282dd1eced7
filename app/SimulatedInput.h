#pragma once

#include "Platform/Core/Event.h"
#include "Platform/Core/SceneObject.h"

#include <memory>

namespace Platform {
class ButtonAction;
class SimulatedDevice;
class Vec2Action;
struct TouchFrame;
}

namespace Kelvarra {

// The scene's input actions, fed by the simulated phone's touch screen: each frame's touches
// become the tap, the two touch positions and holds, and the drag's movement.
class SimulatedInput final : public Platform::SceneObject {
public:
    const std::shared_ptr<Platform::ButtonAction> SpawnObject;
    const std::shared_ptr<Platform::Vec2Action> TapStartPosition;
    const std::shared_ptr<Platform::Vec2Action> Touch0Position;
    const std::shared_ptr<Platform::Vec2Action> Touch1Position;
    const std::shared_ptr<Platform::ButtonAction> Touch0Hold;
    const std::shared_ptr<Platform::ButtonAction> Touch1Hold;
    const std::shared_ptr<Platform::Vec2Action> DragDelta;

private:
    friend class Platform::GameObject;
    explicit SimulatedInput(const std::shared_ptr<Platform::SimulatedDevice>& device);

    void OnDestroyed() override;
    void Apply(const Platform::TouchFrame& touches);

    Platform::EventSubscription _touches;
};

} // namespace Kelvarra
