#pragma once

#include <memory>

namespace Platform {

class RenderTexture;

// Makes a target the active one for the life of the scope, then makes the previous one active again.
class ActiveRenderTextureScope {
public:
    explicit ActiveRenderTextureScope(std::shared_ptr<RenderTexture> target);
    ~ActiveRenderTextureScope();
    ActiveRenderTextureScope(const ActiveRenderTextureScope&) = delete;
    ActiveRenderTextureScope& operator=(const ActiveRenderTextureScope&) = delete;

private:
    std::shared_ptr<RenderTexture> _previous;
};

} // namespace Platform
