/*
 * Finds the main camera by scanning the frame loop's objects, and passes rendering on to the
 * attached renderer.
 */
#include "Platform/Media/Camera.h"

#include "Platform/Core/FrameLoop.h"
#include "Platform/Media/RenderTexture.h"

namespace Platform {

std::shared_ptr<Camera> Camera::Main()
{
    // The first match wins, so with two marked cameras the object order decides.
    for (const auto& object : FrameLoop::Instance().GameObjects()) {
        if (!object->IsActive() || object->IsDestroyed()) {
            continue;
        }
        for (const auto& component : object->Components()) {
            // Components are of mixed types; the cast gives null for those that are not cameras.
            auto camera = std::dynamic_pointer_cast<Camera>(component);
            if (camera && camera->IsMain && !camera->IsDestroyed()) {
                return camera;
            }
        }
    }
    return nullptr;
}

void Camera::Render()
{
    if (TargetTexture && Renderer) {
        Renderer->Render(*this, *TargetTexture);
    }
}

} // namespace Platform
