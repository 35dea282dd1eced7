#pragma once

#include <cstdint>
#include <span>

namespace Platform {

// A 2D texture in the GL, owned. Filtered trilinearly when it has mipmaps, so that a plaque far away
// stays legible without shimmering (the software rasteriser's anisotropic filter costs seconds a
// frame). The GL context must be current.
class GlTexture {
public:
    enum class Wrap { Clamp, Repeat };

    GlTexture();
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    // Rows top-down, tightly packed, 1 (grey), 3 (RGB) or 4 (RGBA) bytes a pixel; the first row
    // is at texture coordinate v = 0.
    void Upload(int width, int height, int channels, std::span<const std::uint8_t> pixels, bool mipmaps, Wrap wrap);
    void Bind() const;

private:
    unsigned _id { 0 };
    int _width { 0 };
    int _height { 0 };
    int _channels { 0 };
};

} // namespace Platform
