/*
 * Stores a picture's bytes with its size and format, and keeps a revision number that rises when
 * the pixels are replaced. The buffer length always follows from width, height and format, which
 * is what LoadRawData compares against.
 */
#include "Platform/Media/Texture2D.h"

#include <algorithm>
#include <stdexcept>

namespace Platform {

namespace {

std::size_t ByteCount(int width, int height, TextureFormat format)
{
    if (width < 0 || height < 0) {
        throw std::invalid_argument("texture size must not be negative");
    }
    // Widened before multiplying, so the product is not computed in int. A 2x3 RGB24 picture takes
    // 18 bytes.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(BytesPerPixel(format));
}

} // namespace

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, TextureFormat format)
{
    return std::shared_ptr<Texture2D>(new Texture2D(width, height, format));
}

Texture2D::Texture2D(int width, int height, TextureFormat format)
    : _width(width)
    , _height(height)
    , _format(format)
    , _pixels(ByteCount(width, height, format))
{
}

bool Texture2D::LoadRawData(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() != _pixels.size()) {
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), _pixels.begin());
    ++_revision;
    return true;
}

void Texture2D::Reinitialize(int width, int height, TextureFormat format)
{
    // Goes first because a negative size throws here, while size, format and revision are still
    // unchanged.
    _pixels.assign(ByteCount(width, height, format), 0);
    ++_revision;
    _width = width;
    _height = height;
    _format = format;
}

} // namespace Platform
