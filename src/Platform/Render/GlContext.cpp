#include "Platform/Render/GlContext.h"

#include "Platform/Render/Gl.h"

#include <GL/osmesa.h>

#include <array>
#include <cstdlib>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define KELVARRA_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define KELVARRA_LEAK_CHECKS 1
#endif
#endif

namespace Platform {

namespace {

// Set once the context is gone at exit: GL objects that outlive it are dropped with it.
bool Destroyed = false;

struct Context {
    OSMesaContext Handle { nullptr };
    // OSMesa wants a colour buffer of its own even though every draw goes to a framebuffer object.
    std::array<unsigned char, 4> Pixel {};
};

Context MakeContext()
{
    // Pinned so that a frame is the same pixels in every run and on every host: the gallium driver
    // (another rasteriser draws other pixels), unless the caller chooses one, and no shader cache on
    // disk (tests write nothing into the home folder). The rasteriser's thread count changes no
    // pixel, only its speed: eight keep a camera frame within its budget whatever the host's core
    // count, unless the environment chooses (0 draws on the calling thread, for a process held to
    // one core).
    ::setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    ::setenv("LP_NUM_THREADS", "8", 0);
    ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    const int attributes[] = { OSMESA_FORMAT, OSMESA_RGBA, OSMESA_DEPTH_BITS, 0, OSMESA_STENCIL_BITS, 0, OSMESA_PROFILE,
        OSMESA_CORE_PROFILE, OSMESA_CONTEXT_MAJOR_VERSION, 3, OSMESA_CONTEXT_MINOR_VERSION, 3, 0 };
    Context context;
    // Mesa keeps a few small allocations of the context's first use for the process's lifetime,
    // even past its destruction; they are not ours to free.
#if defined(KELVARRA_LEAK_CHECKS)
    __lsan_disable();
#endif
    context.Handle = OSMesaCreateContextAttribs(attributes, nullptr);
    const bool current = context.Handle && OSMesaMakeCurrent(context.Handle, context.Pixel.data(), GL_UNSIGNED_BYTE, 1, 1);
    if (current) {
        glFinish();
    }
#if defined(KELVARRA_LEAK_CHECKS)
    __lsan_enable();
#endif
    if (!current) {
        throw std::runtime_error("OpenGL: Mesa's off-screen rasteriser cannot make a 3.3 core context");
    }
    // Destroyed at exit, so that what Mesa still holds for deleted objects is freed with it.
    std::atexit([] {
        Destroyed = true;
        if (OSMesaContext current = OSMesaGetCurrentContext()) {
            OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
            OSMesaDestroyContext(current);
        }
    });
    return context;
}

} // namespace

void GlContext::MakeCurrent()
{
    if (Destroyed) {
        return;
    }
    static Context context = MakeContext();
    if (OSMesaGetCurrentContext() == context.Handle) {
        return;
    }
    if (!OSMesaMakeCurrent(context.Handle, context.Pixel.data(), GL_UNSIGNED_BYTE, 1, 1)) {
        throw std::runtime_error("OpenGL: the off-screen context cannot be made current");
    }
}

} // namespace Platform
