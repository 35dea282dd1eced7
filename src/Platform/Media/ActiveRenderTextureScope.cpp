/*
 * Swaps the active render texture for a scope's lifetime; nested scopes must end in reverse order.
 */
#include "Platform/Media/ActiveRenderTextureScope.h"

#include "Platform/Media/RenderTexture.h"

#include <utility>

namespace Platform {

// The initialiser saves the old target before the body replaces it.
ActiveRenderTextureScope::ActiveRenderTextureScope(std::shared_ptr<RenderTexture> target) : _previous(RenderTexture::Active())
{
    RenderTexture::SetActive(std::move(target));
}

ActiveRenderTextureScope::~ActiveRenderTextureScope() { RenderTexture::SetActive(std::move(_previous)); }

} // namespace Platform
