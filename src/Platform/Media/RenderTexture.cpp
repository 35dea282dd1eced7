/*
 * Keeps pictures as zero-initialised buffers of four bytes per pixel, and one process-wide active
 * target. Setting a target active shares its ownership, so it stays alive until another, or none,
 * is set.
 */
#include "Platform/Media/RenderTexture.h"

#include <stdexcept>

namespace Platform {

namespace {

std::shared_ptr<RenderTexture>& ActiveTarget()
{
    static std::shared_ptr<RenderTexture> active;
    return active;
}

} // namespace

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height)
{
    // Must come before the constructor, where a negative int cast to size_t would ask for an
    // enormous buffer. Zero is accepted and gives an empty one.
    if (width < 0 || height < 0) {
        throw std::invalid_argument("render target size must not be negative");
    }
    return std::shared_ptr<RenderTexture>(new RenderTexture(width, height));
}

RenderTexture::RenderTexture(int width, int height)
    : _width(width)
    , _height(height)
    , _pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
{
}

void RenderTexture::Fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    for (std::size_t i = 0; i + 3 < _pixels.size(); i += 4) {
        _pixels[i] = r;
        _pixels[i + 1] = g;
        _pixels[i + 2] = b;
        _pixels[i + 3] = a;
    }
}

std::shared_ptr<RenderTexture> RenderTexture::Active() { return ActiveTarget(); }

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> target) { ActiveTarget() = std::move(target); }

} // namespace Platform
