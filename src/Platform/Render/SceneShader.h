#pragma once

#include "Platform/Core/Mat4.h"
#include "Platform/Core/Vec3.h"
#include "Platform/Render/GlProgram.h"

namespace Platform {

// The one shader program both views draw with: daylight on lit surfaces, plaque faces as the
// camera sees them, the camera picture, a soft contact shadow and the sky.
class SceneShader {
public:
    enum class Mode {
        // Sun and sky light on the vertex colour, times the texture when one is bound; haze far away.
        Lit = 0,
        // A grey face image drawn as it is (the plaque faces are the camera's view of them already).
        Face = 1,
        // An RGB picture drawn as it is.
        Picture = 2,
        // Black, fading out from the centre of the surface's texture coordinates.
        Shadow = 3,
        // The sky behind everything, from the view direction of each pixel.
        Sky = 4,
    };

    // The GL context must be current.
    SceneShader();

    // Uses the program with a view: world to clip, and the eye's place in the world.
    void Begin(const Mat4& viewProjection, Vec3 eye, int viewportWidth, int viewportHeight) const;
    void SetModel(const Mat4& model) const;
    void SetMode(Mode mode, bool textured = false) const;
    void SetShadowStrength(float strength) const;

private:
    GlProgram _program;
    int _viewProjection { -1 };
    int _inverseViewProjection { -1 };
    int _model { -1 };
    int _normalMatrix { -1 };
    int _eye { -1 };
    int _viewport { -1 };
    int _mode { -1 };
    int _textured { -1 };
    int _shadowStrength { -1 };
    int _texture { -1 };
};

} // namespace Platform
