#pragma once

#include <memory>

namespace Platform {

class RenderTexture;

// A target taken from the RenderTexturePool for the life of this handle: whoever holds it gives
// the target back however its work ends (also when an exception or a dropped task unwinds it).
class TemporaryRenderTexture {
public:
    TemporaryRenderTexture(int width, int height);
    ~TemporaryRenderTexture();
    TemporaryRenderTexture(TemporaryRenderTexture&& other) noexcept;
    TemporaryRenderTexture& operator=(TemporaryRenderTexture&& other) noexcept;
    TemporaryRenderTexture(const TemporaryRenderTexture&) = delete;
    TemporaryRenderTexture& operator=(const TemporaryRenderTexture&) = delete;

    // None once released.
    const std::shared_ptr<RenderTexture>& Target() const { return _target; }
    // Gives the target back now; nothing happens the second time.
    void Release();

private:
    std::shared_ptr<RenderTexture> _target;
};

} // namespace Platform
