/*
 * Draws every mode from one pair of shader sources, specialised by the MODE and TEXTURED defines
 * put in front of them. Begin and the setters keep the view's values in the object, and SetMode
 * picks a program, building it if needed, and sends it all of them. Begin must come before SetMode
 * for a view, because it does not send the new camera itself. SetModel and SetShadowStrength may
 * come on either side of SetMode: they store the value and also send it if a program has been
 * chosen.
 */
#include "Platform/Render/SceneShader.h"

#include "Platform/Render/Gl.h"

#include <array>
#include <string>

namespace Platform {

namespace {

// Each mode is a program of its own: the software rasteriser shades every branch a shader has.
const char* const VertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
out vec2 vUv;
void main()
{
#if MODE == 3
    // The sky is given in normalised device coordinates on the far plane, so that it is shaded only
    // where nothing else was drawn, and carries its view direction.
    gl_Position = vec4(aPosition.xy, 1.0, 1.0);
    vec4 far = uInverseViewProjection * vec4(aPosition.xy, 1.0, 1.0);
    vWorld = far.xyz / far.w - uEye;
    vNormal = vec3(0.0, 1.0, 0.0);
#else
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * world;
#endif
    vColour = aColour;
    vUv = aUv;
}
)";

// MODE 2 has full strength within 0.15 of the centre and none from radius 1 outwards, put in
// alpha. In MODE 3 the 0.08 keeps the division finite at the horizon, where the clouds are faded
// out. The lit branch turns the normal towards the eye, so both sides of a surface are lit, and
// mixes in haze by distance / (distance + 90): half haze at 90 units.
const char* const FragmentSource = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec3 uEye;
uniform float uShadowStrength;
out vec4 oColour;

const vec3 Sun = normalize(vec3(-0.35, 0.78, -0.52));
const vec3 SunLight = vec3(1.00, 0.95, 0.86);
const vec3 Zenith = vec3(0.36, 0.56, 0.84);
const vec3 Horizon = vec3(0.78, 0.84, 0.90);
const vec3 Haze = vec3(0.76, 0.80, 0.84);

void main()
{
#if MODE == 1
    // The back of a plaque is dark metal.
    float level = dot(uEye - vWorld, vNormal) >= 0.0 ? texture(uTexture, vUv).r : 60.0 / 255.0;
    oColour = vec4(level, level, level, 1.0);
#elif MODE == 2
    float r = length(vUv * 2.0 - 1.0);
    oColour = vec4(0.0, 0.0, 0.0, uShadowStrength * (1.0 - smoothstep(0.15, 1.0, r)));
#elif MODE == 3
    vec3 d = normalize(vWorld);
    vec3 sky = mix(Horizon, Zenith, sqrt(clamp(d.y, 0.0, 1.0)));
    vec2 at = d.xz / (max(d.y, 0.0) + 0.08) * 0.18;
    float cloud = smoothstep(0.52, 0.78, texture(uTexture, at).r) * smoothstep(0.01, 0.25, d.y);
    sky = mix(sky, vec3(0.97, 0.97, 0.96), cloud * 0.85);
    oColour = vec4(d.y < 0.0 ? Haze : sky, 1.0);
#else
    vec3 toEye = uEye - vWorld;
    vec3 n = normalize(vNormal);
    n = dot(n, toEye) < 0.0 ? -n : n;
#if TEXTURED
    vec3 base = vColour.rgb * texture(uTexture, vUv).rgb;
#else
    vec3 base = vColour.rgb;
#endif
    vec3 ambient = mix(vec3(0.42, 0.38, 0.33), vec3(0.58, 0.60, 0.64), n.y * 0.5 + 0.5);
    vec3 colour = base * (ambient + SunLight * (0.78 * max(dot(n, Sun), 0.0)));
    float distance = length(toEye);
    oColour = vec4(mix(colour, Haze, distance / (distance + 90.0)), 1.0);
#endif
}
)";

// The version directive has to come before any other code in GLSL, so this text goes first. Both
// stages must get the same defines.
std::string Header(int mode, bool textured)
{
    return "#version 330 core\n#define MODE " + std::to_string(mode) + "\n#define TEXTURED " + (textured ? "1" : "0") + "\n";
}

// Lists the matrix column by column, as GL reads it when the transpose argument is GL_FALSE; m03,
// m13 and m23 land at 12 to 14.
std::array<float, 16> ColumnMajor(const Mat4& m)
{
    return { m.m00, m.m10, m.m20, m.m30, m.m01, m.m11, m.m21, m.m31, m.m02, m.m12, m.m22, m.m32, m.m03, m.m13, m.m23, m.m33 };
}

} // namespace

// Makes no GL calls; the programs start out empty.
SceneShader::SceneShader() = default;

SceneShader::Program& SceneShader::Compiled(int index)
{
    // Compiled on first use: each view uses half of the modes, and the rasteriser's compiler is slow.
    Program& p = _programs[static_cast<std::size_t>(index)];
    // If building throws, Shaders stays null and the next use tries again.
    if (!p.Shaders) {
        // Index 4 is no mode of its own: it is mode 0 with TEXTURED set to 1, while indices 0 to 3
        // are the modes untextured.
        const int mode = index < TexturedLit ? index : 0;
        const bool textured = index == TexturedLit;
        p.Shaders = std::make_unique<GlProgram>(Header(mode, textured) + VertexSource, Header(mode, textured) + FragmentSource);
        p.ViewProjection = p.Shaders->Uniform("uViewProjection");
        p.InverseViewProjection = p.Shaders->Uniform("uInverseViewProjection");
        p.Model = p.Shaders->Uniform("uModel");
        p.NormalMatrix = p.Shaders->Uniform("uNormalMatrix");
        p.Eye = p.Shaders->Uniform("uEye");
        p.ShadowStrength = p.Shaders->Uniform("uShadowStrength");
        p.Texture = p.Shaders->Uniform("uTexture");
    }
    return p;
}

SceneShader::~SceneShader() = default;

void SceneShader::Begin(const Mat4& viewProjection, Vec3 eye)
{
    _viewProjection = ColumnMajor(viewProjection);
    // A matrix with no inverse falls back to the identity. Only the sky's vertex shader reads this
    // value.
    _inverseViewProjection = ColumnMajor(viewProjection.Inverse().value_or(Mat4::Identity()));
    _eye = eye;
    // Shadows drawn before SetShadowStrength is called for this view are fully transparent.
    _shadowStrength = 0.0f;
    SetModel(Mat4::Identity());
}

void SceneShader::SetModel(const Mat4& model)
{
    _modelMatrix = ColumnMajor(model);
    // Normals go through the inverse transpose, so a model scaled unevenly stays lit right.
    // Column-major of the inverse is row-major of its transpose.
    const Mat4 i = model.Inverse().value_or(Mat4::Identity());
    // For a model scaled by 2 along x the inverse holds 0.5 there, so the normal (1, 1, 0) becomes
    // (0.5, 1, 0) and stays at right angles to the stretched surface. The shader normalises it
    // afterwards.
    _normalMatrix = { i.m00, i.m01, i.m02, i.m10, i.m11, i.m12, i.m20, i.m21, i.m22 };
    // glUniform calls write to the program in use, so _current must still be the one bound.
    if (_current) {
        glUniformMatrix4fv(_current->Model, 1, GL_FALSE, _modelMatrix.data());
        glUniformMatrix3fv(_current->NormalMatrix, 1, GL_FALSE, _normalMatrix.data());
    }
}

void SceneShader::SetMode(Mode mode, bool textured)
{
    // `textured` counts for the lit mode alone; the other modes ignore it.
    const int index = mode == Mode::Lit && textured ? TexturedLit : static_cast<int>(mode);
    _current = &Compiled(index);
    _current->Shaders->Use();
    // Each program holds its own uniforms, which may date from an earlier view or model, so all
    // are sent on every switch, and only after Use. A mode does not need them all; GL ignores a
    // location of -1.
    glUniformMatrix4fv(_current->ViewProjection, 1, GL_FALSE, _viewProjection.data());
    glUniformMatrix4fv(_current->InverseViewProjection, 1, GL_FALSE, _inverseViewProjection.data());
    glUniformMatrix4fv(_current->Model, 1, GL_FALSE, _modelMatrix.data());
    glUniformMatrix3fv(_current->NormalMatrix, 1, GL_FALSE, _normalMatrix.data());
    glUniform3f(_current->Eye, _eye.x, _eye.y, _eye.z);
    glUniform1f(_current->ShadowStrength, _shadowStrength);
    // The sampler reads texture unit 0, so the caller's texture must be bound there.
    glUniform1i(_current->Texture, 0);
}

void SceneShader::SetShadowStrength(float strength)
{
    _shadowStrength = strength;
    if (_current) {
        glUniform1f(_current->ShadowStrength, strength);
    }
}

} // namespace Platform
