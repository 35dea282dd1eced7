#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

// An off-screen framebuffer to draw into: colour and depth, multisampled when asked, and the
// single-sampled copy that is read back. Owned; the GL context must be current.
class GlFrameTarget {
public:
    GlFrameTarget() = default;
    ~GlFrameTarget();
    GlFrameTarget(const GlFrameTarget&) = delete;
    GlFrameTarget& operator=(const GlFrameTarget&) = delete;

    // Binds the target for drawing at width x height with `samples` per pixel (1 for none),
    // remaking its buffers when the size or the samples change; sets the viewport.
    void Begin(int width, int height, int samples);
    // Resolves the samples and reads the pixels: RGBA, width x height x 4 bytes, rows in the GL's
    // order (the first row is the bottom of the viewport, normalised y = -1).
    void Read(std::vector<std::uint8_t>& rgba) { Read(rgba, _width, _height); }
    // The same for the lower left width x height of the target only (clamped to its size).
    void Read(std::vector<std::uint8_t>& rgba, int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }

private:
    void Release();

    int _width { 0 };
    int _height { 0 };
    int _samples { 0 };
    unsigned _drawn { 0 };
    unsigned _drawnColour { 0 };
    unsigned _drawnDepth { 0 };
    unsigned _resolved { 0 };
    unsigned _resolvedColour { 0 };
};

} // namespace Platform
