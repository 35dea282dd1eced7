/*
 * Ties a pooled render target to the lifetime of a handle that can be moved but not copied, so one
 * handle at a time is responsible for giving it back.
 */
#include "Platform/Media/TemporaryRenderTexture.h"

#include "Platform/Media/RenderTexture.h"
#include "Platform/Media/RenderTexturePool.h"

#include <utility>

namespace Platform {

TemporaryRenderTexture::TemporaryRenderTexture(int width, int height) : _target(RenderTexturePool::Get(width, height)) { }

TemporaryRenderTexture::~TemporaryRenderTexture() { Release(); }

TemporaryRenderTexture::TemporaryRenderTexture(TemporaryRenderTexture&& other) noexcept : _target(std::exchange(other._target, nullptr)) { }

TemporaryRenderTexture& TemporaryRenderTexture::operator=(TemporaryRenderTexture&& other) noexcept
{
    if (this != &other) {
        Release();
        _target = std::exchange(other._target, nullptr);
    }
    return *this;
}

void TemporaryRenderTexture::Release()
{
    // The member is emptied first, so a destructor that follows a manual release, or runs on a
    // moved-from handle, has nothing to give back.
    if (auto target = std::exchange(_target, nullptr)) {
        RenderTexturePool::Release(target);
    }
}

} // namespace Platform
