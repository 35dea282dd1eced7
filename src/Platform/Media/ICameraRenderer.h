#pragma once

namespace Platform {

class Camera;
class RenderTexture;

// Draws what a camera sees into a render target.
class ICameraRenderer {
public:
    virtual ~ICameraRenderer() = default;

    virtual void Render(const Camera& camera, RenderTexture& target) = 0;
};

} // namespace Platform
