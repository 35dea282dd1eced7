#pragma once

#include "Platform/Media/TextureFormat.h"
#include "Platform/UI/ITexture.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Platform {

// A picture in CPU memory, rows from top to bottom, tightly packed.
class Texture2D final : public ITexture {
public:
    static std::shared_ptr<Texture2D> Create(int width, int height, TextureFormat format = TextureFormat::RGBA32);

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    TextureFormat Format() const { return _format; }
    int RowBytes() const { return _width * BytesPerPixel(_format); }

    // Asking for writable pixels counts as a change (see Revision).
    std::span<std::uint8_t> Pixels()
    {
        ++_revision;
        return _pixels;
    }
    std::span<const std::uint8_t> Pixels() const { return _pixels; }
    // Copies raw bytes in this texture's format; false when the size does not match.
    bool LoadRawData(std::span<const std::uint8_t> bytes);
    // Changes size and format; the pixels become black.
    void Reinitialize(int width, int height, TextureFormat format);
    // Grows at every change of the pixels through this class, so the screen repaints a picture
    // only when it changed.
    std::uint64_t Revision() const { return _revision; }

    std::string Name;

private:
    Texture2D(int width, int height, TextureFormat format);

    int _width { 0 };
    int _height { 0 };
    TextureFormat _format { TextureFormat::RGBA32 };
    std::vector<std::uint8_t> _pixels;
    std::uint64_t _revision { 0 };
};

} // namespace Platform
