#include "Platform/Render/ARViewRenderer.h"

#include "Platform/Media/Camera.h"
#include "Platform/Media/RenderTexture.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Render/Gl.h"
#include "Platform/Render/GlContext.h"
#include "Platform/Render/GlFrameTarget.h"
#include "Platform/Render/GlMesh.h"
#include "Platform/Render/Model.h"
#include "Platform/Render/SceneShader.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Platform {

namespace {

// Smooths the models' edges against the picture.
constexpr int Samples = 4;
// How dark the middle of a contact shadow is, and how far it reaches beyond the model's footprint.
constexpr float ShadowStrength = 0.6f;
constexpr float ShadowReach = 1.7f;

// Where a model's contact shadow lies: a square of half-width Reach about Centre, in the model's space.
struct Footprint {
    Vec3 Centre;
    float Reach { 0.0f };
};

Footprint ShadowOf(const Model& model)
{
    // Round, a little wider than the model's footprint, on the plane of its lowest point.
    const Vec3 lo = model.Minimum();
    const Vec3 hi = model.Maximum();
    return { { (lo.x + hi.x) / 2.0f, lo.y, (lo.z + hi.z) / 2.0f }, std::max(hi.x - lo.x, hi.z - lo.z) / 2.0f * ShadowReach };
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
    if (target.Width() <= 0 || target.Height() <= 0) {
        return;
    }
    // The target's bytes are only written through copies and vector stores, a word at a time.
    Draw(camera, reinterpret_cast<std::uint32_t*>(target.Pixels().data()), target.Width(), target.Height(), PictureCover::Order::Rgba);
}

bool ARViewRenderer::RenderScreen(const Camera& camera, std::span<std::uint32_t> words, int width, int height)
{
    if (width <= 0 || height <= 0 || words.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return false;
    }
    Draw(camera, words.data(), width, height, PictureCover::Order::ScreenWords);
    return true;
}

void ARViewRenderer::DrawPicture(std::uint32_t* pixels, int width, int height, PictureCover::Order order, PictureCover::Fit& fit)
{
    PictureCover::View view;
    if (ViewProvider) {
        if (ViewProvider(view) && _cover.Draw(view, pixels, width, height, order)) {
            fit = PictureCover::FitOf(view.Width(), view.Height(), width, height);
            return;
        }
    } else if (const auto picture = ImageProvider ? ImageProvider() : nullptr) {
        if (_cover.Draw(*picture, pixels, width, height, order)) {
            fit = PictureCover::FitOf(picture->Width(), picture->Height(), width, height);
            return;
        }
    }
    const bool screen = order == PictureCover::Order::ScreenWords;
    const std::uint32_t red = FillRed, green = FillGreen, blue = FillBlue;
    const std::uint32_t fill = 0xFF000000u | (green << 8) | (screen ? (red << 16) | blue : (blue << 16) | red);
    // Little-endian words: the first byte in memory is the lowest (see PixelRows).
    std::fill_n(pixels, static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

void ARViewRenderer::Draw(const Camera& camera, std::uint32_t* pixels, int width, int height, PictureCover::Order order)
{
    // The picture is scaled on the CPU; only the models go through OpenGL, over the part of the
    // view they cover, and are laid over it.
    PictureCover::Fit fit;
    DrawPicture(pixels, width, height, order, fit);
    auto placed = ModelProvider ? ModelProvider() : std::vector<PlacedModel> {};
    std::erase_if(placed, [](const PlacedModel& p) { return !p.Model; });
    if (placed.empty()) {
        return;
    }
    Mat4 fitted = Mat4::Identity();
    fitted.m00 = fit.X;
    fitted.m11 = fit.Y;
    const Mat4 viewProjection = fitted * camera.ProjectionMatrix * camera.WorldPose.WorldToLocal();
    const std::optional<Covered> covered = CoveredBy(placed, viewProjection, width, height);
    if (!covered) {
        return;
    }
    DrawModels(placed, camera, viewProjection, *covered, width, height);
    LayOver(*covered, reinterpret_cast<std::uint8_t*>(pixels), width, height, order);
}

std::optional<ARViewRenderer::Covered> ARViewRenderer::CoveredBy(const std::vector<PlacedModel>& placed, const Mat4& viewProjection, int width, int height)
{
    // The models' boxes and their shadows' squares in the view, in the GL's pixels (rows bottom-up).
    float x0 = 1.0f, y0 = 1.0f, x1 = -1.0f, y1 = -1.0f;
    for (const PlacedModel& p : placed) {
        const Vec3 lo = p.Model->Minimum();
        const Vec3 hi = p.Model->Maximum();
        const Footprint shadow = ShadowOf(*p.Model);
        // The box's eight corners, then the shadow square's four.
        std::array<Vec3, 12> corners;
        for (int i = 0; i < 8; ++i) {
            corners[static_cast<std::size_t>(i)] = { (i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z };
        }
        for (int i = 0; i < 4; ++i) {
            const float x = (i == 1 || i == 2) ? 1.0f : -1.0f;
            const float z = i >= 2 ? 1.0f : -1.0f;
            corners[static_cast<std::size_t>(8 + i)] = shadow.Centre + Vec3 { x * shadow.Reach, 0.0f, z * shadow.Reach };
        }
        const Mat4 toClip = viewProjection * p.LocalToWorld;
        for (const Vec3 corner : corners) {
            const Vec4 clip = toClip * Vec4 { corner.x, corner.y, corner.z, 1.0f };
            if (!(clip.w > 1e-4f)) {
                // Reaching behind the eye: it may cover any part of the view.
                return Covered { 0, 0, width, height };
            }
            x0 = std::min(x0, clip.x / clip.w), x1 = std::max(x1, clip.x / clip.w);
            y0 = std::min(y0, clip.y / clip.w), y1 = std::max(y1, clip.y / clip.w);
        }
    }
    // A pixel's margin for the edges' smoothing.
    const auto pixel = [](float ndc, int size) { return (ndc + 1.0f) / 2.0f * static_cast<float>(size); };
    const int left = std::clamp(static_cast<int>(std::floor(pixel(x0, width))) - 1, 0, width);
    const int right = std::clamp(static_cast<int>(std::ceil(pixel(x1, width))) + 1, 0, width);
    const int bottom = std::clamp(static_cast<int>(std::floor(pixel(y0, height))) - 1, 0, height);
    const int top = std::clamp(static_cast<int>(std::ceil(pixel(y1, height))) + 1, 0, height);
    if (right <= left || top <= bottom) {
        return std::nullopt;
    }
    return Covered { left, bottom, right - left, top - bottom };
}

void ARViewRenderer::DrawModels(const std::vector<PlacedModel>& placed, const Camera& camera, const Mat4& viewProjection, const Covered& covered,
    int width, int height)
{
    GlContext::MakeCurrent();
    if (!_shader) {
        _shader = std::make_unique<SceneShader>();
        _target = std::make_unique<GlFrameTarget>();
        _shadow = std::make_unique<GlMesh>();
        // A unit square on the floor plane, its texture coordinates spanning it.
        MeshData shadow;
        shadow.Vertices = { { { -1, 0, -1 }, { 0, 1, 0 }, {}, { 0, 0 } }, { { 1, 0, -1 }, { 0, 1, 0 }, {}, { 1, 0 } },
            { { 1, 0, 1 }, { 0, 1, 0 }, {}, { 1, 1 } }, { { -1, 0, 1 }, { 0, 1, 0 }, {}, { 0, 1 } } };
        shadow.Indices = { 0, 1, 2, 0, 2, 3 };
        _shadow->Upload(shadow);
    }
    // The frame is kept at the view's size; the covered part is drawn at its lower left corner, by
    // a projection that maps that part of the view onto it.
    _target->Begin(width, height, Samples);
    glViewport(0, 0, covered.Width, covered.Height);
    glScissor(0, 0, covered.Width, covered.Height);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float l = static_cast<float>(covered.X) / w * 2.0f - 1.0f, r = static_cast<float>(covered.X + covered.Width) / w * 2.0f - 1.0f;
    const float b = static_cast<float>(covered.Y) / h * 2.0f - 1.0f, t = static_cast<float>(covered.Y + covered.Height) / h * 2.0f - 1.0f;
    Mat4 crop = Mat4::Identity();
    crop.m00 = 2.0f / (r - l), crop.m03 = -(r + l) / (r - l);
    crop.m11 = 2.0f / (t - b), crop.m13 = -(t + b) / (t - b);
    _shader->Begin(crop * viewProjection, camera.WorldPose.Position);

    // The shadows first, on the floor under each model; the colour is kept premultiplied by its
    // cover, so that the frame lays over the picture as the blending onto it would have drawn.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _shader->SetMode(SceneShader::Mode::Shadow);
    _shader->SetShadowStrength(ShadowStrength);
    for (const PlacedModel& p : placed) {
        const Footprint shadow = ShadowOf(*p.Model);
        _shader->SetModel(p.LocalToWorld * Mat4::TRS(shadow.Centre, Quat::Identity(), { shadow.Reach, 1.0f, shadow.Reach }));
        _shadow->Draw();
    }
    glDisable(GL_BLEND);

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    _shader->SetMode(SceneShader::Mode::Lit);
    for (const PlacedModel& p : placed) {
        _shader->SetModel(p.LocalToWorld);
        MeshOf(p.Model).Draw();
    }
    glDisable(GL_SCISSOR_TEST);
    _target->Read(_pixels, covered.Width, covered.Height);
}

void ARViewRenderer::LayOver(const Covered& covered, std::uint8_t* pixels, int width, int height, PictureCover::Order order) const
{
    // Premultiplied colour over the picture; the GL's rows run bottom-up, the target's top-down.
    // The screen's words keep blue in their first byte and red in their third.
    const std::array<int, 3> at = order == PictureCover::Order::ScreenWords ? std::array { 2, 1, 0 } : std::array { 0, 1, 2 };
    for (int row = 0; row < covered.Height; ++row) {
        const std::uint8_t* in = _pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(covered.Width) * 4;
        std::uint8_t* to = pixels
            + (static_cast<std::size_t>(height - 1 - covered.Y - row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(covered.X)) * 4;
        for (int x = 0; x < covered.Width; ++x, in += 4, to += 4) {
            const int rest = 255 - in[3];
            if (rest == 255) {
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                std::uint8_t& out = to[at[static_cast<std::size_t>(c)]];
                out = static_cast<std::uint8_t>(std::min(255, in[c] + (out * rest + 127) / 255));
            }
        }
    }
}

} // namespace Platform
