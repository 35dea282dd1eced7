#pragma once

namespace Platform {

// The process's one OpenGL context, on Mesa's off-screen software rasteriser. Made on first use and
// kept until the process ends; everything that draws makes it current on the main thread first.
// It draws into framebuffer objects only.
class GlContext {
public:
    // Makes the context current, creating it the first time. Throws std::runtime_error when Mesa
    // cannot make one.
    static void MakeCurrent();

    GlContext() = delete;
};

} // namespace Platform
