/*
 * Lists the pixel formats a texture can have and tells how many bytes one pixel takes.
 */
#pragma once

namespace Platform {

enum class TextureFormat { R8, RGB24, RGBA32 };

constexpr int BytesPerPixel(TextureFormat format)
{
    switch (format) {
    case TextureFormat::R8:
        return 1;
    case TextureFormat::RGB24:
        return 3;
    case TextureFormat::RGBA32:
        return 4;
    }
    return 4;
}

} // namespace Platform
