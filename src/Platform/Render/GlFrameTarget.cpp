/*
 * Keeps an off-screen frame in renderbuffers and copies its colour back to memory. Begin makes or
 * reuses the buffers and leaves the drawing framebuffer bound, the caller draws, and Read then
 * fetches the pixels. With more than one sample a second, single-sampled framebuffer exists, and
 * Read resolves into it first because glReadPixels cannot read a multisampled one.
 */
#include "Platform/Render/GlFrameTarget.h"

#include "Platform/Render/Gl.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Platform {

GlFrameTarget::~GlFrameTarget() { Release(); }

// The names go back to 0, which GL ignores in deletes, so a repeated call does nothing and Begin
// can tell that no buffers are left.
void GlFrameTarget::Release()
{
    glDeleteFramebuffers(1, &_drawn);
    glDeleteFramebuffers(1, &_resolved);
    glDeleteRenderbuffers(1, &_drawnColour);
    glDeleteRenderbuffers(1, &_drawnDepth);
    glDeleteRenderbuffers(1, &_resolvedColour);
    _drawn = _resolved = _drawnColour = _drawnDepth = _resolvedColour = 0;
}

void GlFrameTarget::Begin(int width, int height, int samples)
{
    // _drawn is tested as well because a failed Begin has already stored the new size; a retry at
    // that size must still make the buffers.
    if (width != _width || height != _height || samples != _samples || _drawn == 0) {
        Release();
        _width = width, _height = height, _samples = samples;
        glGenRenderbuffers(1, &_drawnColour);
        glBindRenderbuffer(GL_RENDERBUFFER, _drawnColour);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &_drawnDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, _drawnDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &_drawn);
        glBindFramebuffer(GL_FRAMEBUFFER, _drawn);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _drawnColour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _drawnDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Release();
            throw std::runtime_error("OpenGL: a " + std::to_string(width) + " x " + std::to_string(height) + " frame cannot be made");
        }
        if (samples > 1) {
            glGenRenderbuffers(1, &_resolvedColour);
            glBindRenderbuffer(GL_RENDERBUFFER, _resolvedColour);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
            glGenFramebuffers(1, &_resolved);
            glBindFramebuffer(GL_FRAMEBUFFER, _resolved);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _resolvedColour);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _drawn);
    glViewport(0, 0, width, height);
}

void GlFrameTarget::Read(std::vector<std::uint8_t>& rgba, int width, int height)
{
    // A request beyond the target is cut down, so rgba may come back smaller than asked: 800 x 600
    // from a 640 x 480 target gives 640 x 480 x 4 = 1228800 bytes.
    width = std::clamp(width, 0, _width);
    height = std::clamp(height, 0, _height);
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (_resolved != 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _drawn);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolved);
        // Both rectangles are the same, since a multisample resolve cannot scale.
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolved);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _drawn);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace Platform
