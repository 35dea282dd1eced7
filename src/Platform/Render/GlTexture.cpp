/*
 * Uploads pixels to a GL texture, sets its filtering and wrapping, and binds it for drawing.
 * Upload remembers the last size and channel count so that a stream of equal pictures reuses its
 * storage.
 */
#include "Platform/Render/GlTexture.h"

#include "Platform/Render/Gl.h"

namespace Platform {

GlTexture::GlTexture() { glGenTextures(1, &_id); }

GlTexture::~GlTexture() { glDeleteTextures(1, &_id); }

void GlTexture::Upload(int width, int height, int channels, std::span<const std::uint8_t> pixels, bool mipmaps, Wrap wrap)
{
    // Empty or too short input leaves the earlier texture as it was. A 4 x 2 RGB picture needs 4 x
    // 2 x 3 = 24 bytes.
    if (width < 1 || height < 1 || pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels)) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, _id);
    // Rows are tightly packed, while GL expects each to start on a 4-byte boundary by default: a
    // 5-pixel RGB row is 15 bytes, not 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = channels == 1 ? GL_RED : (channels == 3 ? GL_RGB : GL_RGBA);
    const GLint internal = channels == 1 ? GL_R8 : (channels == 3 ? GL_RGB8 : GL_RGBA8);
    if (width == _width && height == _height && channels == _channels && !mipmaps) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, pixels.data());
    }
    _width = width, _height = height, _channels = channels;
    const GLint repeat = wrap == Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        // Repeating textures are the scenery's, where a level's seam does not show: one level per
        // pixel costs half of blending two.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, wrap == Wrap::Repeat ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // Set explicitly, because GL's default minifying filter needs mipmaps and a texture
        // without them would count as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
}

void GlTexture::Bind() const
{
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _id);
}

} // namespace Platform
