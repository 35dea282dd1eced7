#include "Platform/Render/SceneShader.h"

#include "Platform/Render/Gl.h"

#include <array>

namespace Platform {

namespace {

const char* const VertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform int uMode;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
out vec2 vUv;
void main()
{
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColour = aColour;
    vUv = aUv;
    // The picture and the sky are given in normalised device coordinates.
    gl_Position = (uMode == 2 || uMode == 4) ? vec4(aPosition.xy, 0.0, 1.0) : uViewProjection * world;
}
)";

const char* const FragmentSource = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
in vec2 vUv;
uniform int uMode;
uniform bool uTextured;
uniform sampler2D uTexture;
uniform vec3 uEye;
uniform vec2 uViewport;
uniform mat4 uInverseViewProjection;
uniform float uShadowStrength;
out vec4 oColour;

const vec3 Sun = normalize(vec3(-0.35, 0.78, -0.52));
const vec3 SunLight = vec3(1.00, 0.95, 0.86);
const vec3 Zenith = vec3(0.36, 0.56, 0.84);
const vec3 Horizon = vec3(0.78, 0.84, 0.90);
const vec3 Haze = vec3(0.76, 0.80, 0.84);

vec3 SkyColour(vec3 d)
{
    float up = clamp(d.y, 0.0, 1.0);
    vec3 sky = mix(Horizon, Zenith, pow(up, 0.55));
    sky += vec3(0.25, 0.20, 0.12) * pow(max(dot(d, Sun), 0.0), 24.0);
    if (d.y > 0.01) {
        vec2 at = d.xz / (d.y + 0.08) * 0.18;
        float cloud = texture(uTexture, at).r * 0.75 + texture(uTexture, at * 3.1 + 0.37).r * 0.25;
        cloud = smoothstep(0.52, 0.78, cloud) * smoothstep(0.01, 0.25, d.y);
        sky = mix(sky, vec3(0.97, 0.97, 0.96), cloud * 0.85);
    }
    return d.y < 0.0 ? Haze : sky;
}

void main()
{
    if (uMode == 1) {
        // The back of a plaque is dark metal.
        float front = dot(uEye - vWorld, vNormal);
        float level = front >= 0.0 ? texture(uTexture, vUv).r : 60.0 / 255.0;
        oColour = vec4(level, level, level, 1.0);
        return;
    }
    if (uMode == 2) {
        oColour = vec4(texture(uTexture, vUv).rgb, 1.0);
        return;
    }
    if (uMode == 3) {
        float r = length(vUv * 2.0 - 1.0);
        oColour = vec4(0.0, 0.0, 0.0, uShadowStrength * (1.0 - smoothstep(0.15, 1.0, r)));
        return;
    }
    if (uMode == 4) {
        vec2 ndc = gl_FragCoord.xy / uViewport * 2.0 - 1.0;
        vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
        oColour = vec4(SkyColour(normalize(far.xyz / far.w - uEye)), 1.0);
        return;
    }
    vec3 toEye = uEye - vWorld;
    vec3 n = normalize(vNormal);
    if (dot(n, toEye) < 0.0) {
        n = -n;
    }
    vec4 base = vColour;
    if (uTextured) {
        base *= texture(uTexture, vUv);
    }
    vec3 ambient = mix(vec3(0.42, 0.38, 0.33), vec3(0.55, 0.60, 0.68), n.y * 0.5 + 0.5);
    vec3 light = ambient + SunLight * (0.78 * max(dot(n, Sun), 0.0));
    vec3 colour = base.rgb * light;
    float haze = 1.0 - exp(-length(toEye) / 70.0);
    oColour = vec4(mix(colour, Haze, haze), 1.0);
}
)";

std::array<float, 16> ColumnMajor(const Mat4& m)
{
    return { m.m00, m.m10, m.m20, m.m30, m.m01, m.m11, m.m21, m.m31, m.m02, m.m12, m.m22, m.m32, m.m03, m.m13, m.m23, m.m33 };
}

} // namespace

SceneShader::SceneShader()
    : _program(VertexSource, FragmentSource)
    , _viewProjection(_program.Uniform("uViewProjection"))
    , _inverseViewProjection(_program.Uniform("uInverseViewProjection"))
    , _model(_program.Uniform("uModel"))
    , _normalMatrix(_program.Uniform("uNormalMatrix"))
    , _eye(_program.Uniform("uEye"))
    , _viewport(_program.Uniform("uViewport"))
    , _mode(_program.Uniform("uMode"))
    , _textured(_program.Uniform("uTextured"))
    , _shadowStrength(_program.Uniform("uShadowStrength"))
    , _texture(_program.Uniform("uTexture"))
{
}

void SceneShader::Begin(const Mat4& viewProjection, Vec3 eye, int viewportWidth, int viewportHeight) const
{
    _program.Use();
    const auto vp = ColumnMajor(viewProjection);
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, vp.data());
    const auto inverse = ColumnMajor(viewProjection.Inverse().value_or(Mat4::Identity()));
    glUniformMatrix4fv(_inverseViewProjection, 1, GL_FALSE, inverse.data());
    glUniform3f(_eye, eye.x, eye.y, eye.z);
    glUniform2f(_viewport, static_cast<float>(viewportWidth), static_cast<float>(viewportHeight));
    glUniform1i(_texture, 0);
    SetModel(Mat4::Identity());
    SetShadowStrength(0.0f);
}

void SceneShader::SetModel(const Mat4& model) const
{
    const auto m = ColumnMajor(model);
    glUniformMatrix4fv(_model, 1, GL_FALSE, m.data());
    // Normals go through the inverse transpose, so a model scaled unevenly stays lit right.
    // Column-major of the inverse is row-major of its transpose.
    const Mat4 i = model.Inverse().value_or(Mat4::Identity());
    const std::array<float, 9> normal { i.m00, i.m01, i.m02, i.m10, i.m11, i.m12, i.m20, i.m21, i.m22 };
    glUniformMatrix3fv(_normalMatrix, 1, GL_FALSE, normal.data());
}

void SceneShader::SetMode(Mode mode, bool textured) const
{
    glUniform1i(_mode, static_cast<int>(mode));
    glUniform1i(_textured, textured ? 1 : 0);
}

void SceneShader::SetShadowStrength(float strength) const { glUniform1f(_shadowStrength, strength); }

} // namespace Platform
