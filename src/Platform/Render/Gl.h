#pragma once

// OpenGL as Mesa's off-screen library exports it: every entry point is a plain symbol of libOSMesa,
// so no loader is needed.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
