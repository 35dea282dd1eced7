/*
 * Copies a rectangle from the active render target into a texture, pixel by pixel. Everything is
 * checked before the first byte is written, so a refused read leaves the texture as it was.
 */
#include "Platform/Media/RenderTextureReader.h"

#include "Platform/Media/RenderTexture.h"
#include "Platform/Media/Texture2D.h"

#include <cstddef>

namespace Platform {

namespace {

bool Inside(int x, int y, int width, int height, int limitWidth, int limitHeight)
{
    // Subtracting from the limit avoids the overflow that x + width could have. With a limit of
    // 100 and x of 90, a width of 10 fits and 11 does not.
    return x >= 0 && y >= 0 && width >= 0 && height >= 0 && width <= limitWidth - x && height <= limitHeight - y;
}

} // namespace

bool RenderTextureReader::ReadActive(Texture2D& texture, int sourceX, int sourceY, int width, int height, int destX, int destY)
{
    const auto source = RenderTexture::Active();
    const int channels = BytesPerPixel(texture.Format());
    if (!source || channels < 3 || !Inside(sourceX, sourceY, width, height, source->Width(), source->Height())
        || !Inside(destX, destY, width, height, texture.Width(), texture.Height())) {
        return false;
    }
    const auto from = source->Pixels();
    // Asking for writable pixels raises the texture's revision, so this waits until the checks
    // have passed.
    const auto to = texture.Pixels();
    for (int row = 0; row < height; ++row) {
        std::size_t in = (static_cast<std::size_t>(sourceY + row) * static_cast<std::size_t>(source->Width())
                             + static_cast<std::size_t>(sourceX))
            * 4;
        // In a texture 4 wide with 3 channels, destination (2, 1) starts at byte (1 * 4 + 2) * 3 =
        // 18.
        std::size_t out = (static_cast<std::size_t>(destY + row) * static_cast<std::size_t>(texture.Width())
                              + static_cast<std::size_t>(destX))
            * static_cast<std::size_t>(channels);
        for (int column = 0; column < width; ++column, in += 4, out += static_cast<std::size_t>(channels)) {
            for (int c = 0; c < channels; ++c) {
                to[out + static_cast<std::size_t>(c)] = from[in + static_cast<std::size_t>(c)];
            }
        }
    }
    return true;
}

} // namespace Platform
