#pragma once

#include "Platform/Core/Mat4.h"
#include "Platform/Core/Pose.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Media/ICameraRenderer.h"

#include <memory>

namespace Platform {

class RenderTexture;

// A scene camera. It draws into its target texture when told to render; without a target it
// draws to the screen, which the UI panels are composed onto and which nothing here keeps.
class Camera : public SceneObject {
public:
    // The first camera marked IsMain on an active, live GameObject, in the order the objects were
    // made; none when there is none.
    static std::shared_ptr<Camera> Main();

    bool IsMain { false };
    // Where the camera stands in the world (x right, y up, z forward).
    Pose WorldPose {};
    // Camera-local to clip space.
    Mat4 ProjectionMatrix { Mat4::Perspective(60.0f, 1080.0f / 2340.0f, 0.1f, 100.0f) };
    // None: the screen.
    std::shared_ptr<RenderTexture> TargetTexture;
    // What draws the camera's view; none draws nothing.
    std::shared_ptr<ICameraRenderer> Renderer;

    // Renders the view once, now.
    void Render();

protected:
    friend class Platform::GameObject;
    Camera() = default;
};

} // namespace Platform
