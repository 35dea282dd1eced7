#pragma once

#include "Platform/Core/Mat4.h"
#include "Platform/Core/Vec3.h"
#include "Platform/Render/GlProgram.h"

#include <array>
#include <memory>

namespace Platform {

// The shading both views draw with, a program per mode: daylight on lit surfaces, plaque faces as
// the camera sees them, a soft contact shadow and the sky.
class SceneShader {
public:
    enum class Mode {
        // Sun and sky light on the vertex colour, times the texture when one is bound; haze far away.
        Lit = 0,
        // A grey face image drawn as it is (the plaque faces are the camera's view of them already).
        Face = 1,
        // Black, fading out from the centre of the surface's texture coordinates.
        Shadow = 2,
        // The sky where nothing else was drawn, from the view direction of each pixel.
        Sky = 3,
    };

    // The GL context must be current wherever the shader is used. Throws std::runtime_error, when a
    // mode is first used, if its program does not build.
    SceneShader();
    ~SceneShader();
    SceneShader(const SceneShader&) = delete;
    SceneShader& operator=(const SceneShader&) = delete;

    // Starts a view: world to clip, and the eye's place in the world; the model is the identity.
    void Begin(const Mat4& viewProjection, Vec3 eye);
    // Uses the mode's program with the view's values.
    void SetMode(Mode mode, bool textured = false);
    void SetModel(const Mat4& model);
    void SetShadowStrength(float strength);

private:
    struct Program {
        std::unique_ptr<GlProgram> Shaders;
        int ViewProjection { -1 };
        int InverseViewProjection { -1 };
        int Model { -1 };
        int NormalMatrix { -1 };
        int Eye { -1 };
        int ShadowStrength { -1 };
        int Texture { -1 };
    };
    // One program a mode, and the textured lit one after them.
    static constexpr int TexturedLit = 4;
    Program& Compiled(int index);

    std::array<Program, 5> _programs;
    Program* _current { nullptr };
    std::array<float, 16> _viewProjection {};
    std::array<float, 16> _inverseViewProjection {};
    std::array<float, 16> _modelMatrix {};
    std::array<float, 9> _normalMatrix {};
    Vec3 _eye {};
    float _shadowStrength { 0.0f };
};

} // namespace Platform
