#pragma once

#include <cstdint>
#include <span>

namespace Platform {

class Camera;
class RenderTexture;

// Draws what a camera sees into a render target.
class ICameraRenderer {
public:
    virtual ~ICameraRenderer() = default;

    virtual void Render(const Camera& camera, RenderTexture& target) = 0;
    // Draws straight into the screen's frame, width x height words 0xXXRRGGBB in the machine's
    // byte order, rows top-down, when the renderer can; false leaves it to Render and a conversion.
    virtual bool RenderScreen(const Camera&, std::span<std::uint32_t>, int, int) { return false; }
};

} // namespace Platform
