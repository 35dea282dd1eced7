#pragma once

#include "Platform/Core/SceneObject.h"

#include <memory>

namespace Platform {
class ARCamera;
class Camera;
}

// Keeps the camera of its own scene object (the overlay camera) projecting as the AR camera does,
// so that what it draws lines up with the camera picture. The AR platform may change the
// projection in any frame; it is copied after every frame's updates.
class MatchARCamera final : public Platform::SceneObject {
public:
    // The camera to follow: the AR camera. A scene setting.
    std::shared_ptr<Platform::ARCamera> BaseCamera;

private:
    friend class Platform::GameObject;
    MatchARCamera() = default;

    void OnFirstFrame() override;
    void OnAfterFrame() override;

    std::weak_ptr<Platform::Camera> _overlayCamera;
};
