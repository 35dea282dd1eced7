#pragma once

#include "Platform/Core/SceneObject.h"

#include <memory>

namespace Platform {
class ARCamera;
class Camera;
}

namespace Kelvarra {

// Moves the camera of its own scene object with the AR camera, so that what it renders is seen from
// where the phone is. The overlay camera takes only the pose: its projection is MatchARCamera's.
class ARCameraPoseDriver final : public Platform::SceneObject {
public:
    std::shared_ptr<Platform::ARCamera> BaseCamera;
    bool CopyProjection { true };

private:
    friend class Platform::GameObject;
    ARCameraPoseDriver() = default;

    void OnFirstFrame() override;
    void OnFrame() override;

    std::weak_ptr<Platform::Camera> _camera;
};

} // namespace Kelvarra
