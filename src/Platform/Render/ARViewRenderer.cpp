#include "Platform/Render/ARViewRenderer.h"

#include "Platform/Media/Camera.h"
#include "Platform/Media/RenderTexture.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Render/Gl.h"
#include "Platform/Render/GlContext.h"
#include "Platform/Render/GlFrameTarget.h"
#include "Platform/Render/GlMesh.h"
#include "Platform/Render/GlTexture.h"
#include "Platform/Render/Model.h"
#include "Platform/Render/SceneShader.h"

#include <algorithm>
#include <cstring>

namespace Platform {

namespace {

// Smooths the models' edges against the picture.
constexpr int Samples = 4;
// How dark the middle of a contact shadow is, and how far it reaches beyond the model's footprint.
constexpr float ShadowStrength = 0.6f;
constexpr float ShadowReach = 1.7f;

MeshData Square(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1)
{
    MeshData mesh;
    mesh.Vertices = { { { x0, y0, 0 }, {}, {}, { u0, v1 } }, { { x1, y0, 0 }, {}, {}, { u1, v1 } }, { { x1, y1, 0 }, {}, {}, { u1, v0 } },
        { { x0, y1, 0 }, {}, {}, { u0, v0 } } };
    mesh.Indices = { 0, 1, 2, 0, 2, 3 };
    return mesh;
}

} // namespace

ARViewRenderer::ARViewRenderer() = default;

ARViewRenderer::~ARViewRenderer()
{
    if (_shader) {
        GlContext::MakeCurrent();
    }
}

const GlMesh& ARViewRenderer::MeshOf(const std::shared_ptr<const Platform::Model>& model)
{
    std::erase_if(_meshes, [](const auto& entry) { return entry.second.Source.expired(); });
    Uploaded& entry = _meshes[model.get()];
    if (!entry.Mesh) {
        entry.Source = model;
        entry.Mesh = std::make_unique<GlMesh>();
        entry.Mesh->Upload(model->Mesh());
    }
    return *entry.Mesh;
}

void ARViewRenderer::Render(const Camera& camera, RenderTexture& target)
{
    const int width = target.Width();
    const int height = target.Height();
    if (width <= 0 || height <= 0) {
        return;
    }
    GlContext::MakeCurrent();
    if (!_shader) {
        _shader = std::make_unique<SceneShader>();
        _target = std::make_unique<GlFrameTarget>();
        _quad = std::make_unique<GlMesh>();
        _shadow = std::make_unique<GlMesh>();
        // A unit square on the floor plane, its texture coordinates spanning it.
        MeshData shadow;
        shadow.Vertices = { { { -1, 0, -1 }, { 0, 1, 0 }, {}, { 0, 0 } }, { { 1, 0, -1 }, { 0, 1, 0 }, {}, { 1, 0 } },
            { { 1, 0, 1 }, { 0, 1, 0 }, {}, { 1, 1 } }, { { -1, 0, 1 }, { 0, 1, 0 }, {}, { 0, 1 } } };
        shadow.Indices = { 0, 1, 2, 0, 2, 3 };
        _shadow->Upload(shadow);
        _picture = std::make_unique<GlTexture>();
    }
    _target->Begin(width, height, Samples);
    glClearColor(static_cast<float>(FillRed) / 255.0f, static_cast<float>(FillGreen) / 255.0f, static_cast<float>(FillBlue) / 255.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);

    // The picture covers the target; the view it shows spans `fitX` x `fitY` of the target's
    // normalised extent, and so does the projected scene.
    float fitX = 1.0f, fitY = 1.0f;
    const auto picture = ImageProvider ? ImageProvider() : nullptr;
    const int channels = picture ? BytesPerPixel(picture->Format()) : 0;
    if (picture && channels >= 3 && picture->Width() > 0 && picture->Height() > 0) {
        const float scale = std::max(static_cast<float>(width) / static_cast<float>(picture->Width()), static_cast<float>(height) / static_cast<float>(picture->Height()));
        fitX = static_cast<float>(picture->Width()) * scale / static_cast<float>(width);
        fitY = static_cast<float>(picture->Height()) * scale / static_cast<float>(height);
        _picture->Upload(picture->Width(), picture->Height(), channels, picture->Pixels(), false, GlTexture::Wrap::Clamp);
        _quad->Upload(Square(-fitX, -fitY, fitX, fitY, 0.0f, 0.0f, 1.0f, 1.0f));
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        _shader->Begin(Mat4::Identity(), {});
        _shader->SetMode(SceneShader::Mode::Picture);
        _picture->Bind();
        _quad->Draw();
    }

    const auto placed = ModelProvider ? ModelProvider() : std::vector<PlacedModel> {};
    if (!placed.empty()) {
        Mat4 fit = Mat4::Identity();
        fit.m00 = fitX;
        fit.m11 = fitY;
        _shader->Begin(fit * camera.ProjectionMatrix * camera.WorldPose.WorldToLocal(), camera.WorldPose.Position);

        // The shadows first, blended onto the picture, on the floor under each model.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        _shader->SetMode(SceneShader::Mode::Shadow);
        _shader->SetShadowStrength(ShadowStrength);
        for (const PlacedModel& p : placed) {
            if (!p.Model) {
                continue;
            }
            const Vec3 lo = p.Model->Minimum();
            const Vec3 hi = p.Model->Maximum();
            // Round, a little wider than the model's footprint, on the plane of its lowest point.
            const Vec3 centre { (lo.x + hi.x) / 2.0f, lo.y, (lo.z + hi.z) / 2.0f };
            const float reach = std::max(hi.x - lo.x, hi.z - lo.z) / 2.0f * ShadowReach;
            const Mat4 footprint = Mat4::TRS(centre, Quat::Identity(), { reach, 1.0f, reach });
            _shader->SetModel(p.LocalToWorld * footprint);
            _shadow->Draw();
        }
        glDisable(GL_BLEND);

        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        _shader->SetMode(SceneShader::Mode::Lit);
        for (const PlacedModel& p : placed) {
            if (!p.Model) {
                continue;
            }
            _shader->SetModel(p.LocalToWorld);
            MeshOf(p.Model).Draw();
        }
    }

    _target->Read(_pixels);
    // The GL's rows run bottom-up, the render texture's top-down.
    const auto out = target.Pixels();
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::memcpy(out.data() + static_cast<std::size_t>(y) * row, _pixels.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
    }
}

} // namespace Platform
