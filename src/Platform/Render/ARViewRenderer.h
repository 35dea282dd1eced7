#pragma once

#include "Platform/Core/Mat4.h"
#include "Platform/Media/ICameraRenderer.h"
#include "Platform/Render/PictureCover.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Platform {

class GlFrameTarget;
class GlMesh;
class Model;
class SceneShader;
class Texture2D;

// The AR view: the camera picture filling the target (scaled to cover it, centred), and each
// placed model drawn over it through OpenGL at its transform, in daylight, with a soft contact
// shadow on the floor it stands on. The models are projected with the camera's projection fitted to the
// picture as it is shown, so they stay where the picture's floor is at any target size. Without a
// picture the background is a plain fill. Whoever provides the AR view fills the two providers.
// Main thread only.
class ARViewRenderer final : public ICameraRenderer {
public:
    // A placed model and where it stands: its object's position, rotation and scale.
    struct PlacedModel {
        Mat4 LocalToWorld {};
        std::shared_ptr<const Platform::Model> Model;
    };

    ARViewRenderer();
    ~ARViewRenderer() override;
    ARViewRenderer(const ARViewRenderer&) = delete;
    ARViewRenderer& operator=(const ARViewRenderer&) = delete;

    // The camera picture (RGB24 or RGBA32, rows top-down); none while there is none. Its aspect is
    // the one the camera's projection was made for.
    std::function<std::shared_ptr<const Texture2D>()> ImageProvider;
    // The same picture read where it lies, borrowed for one render; used instead of ImageProvider
    // when set. Gives false while there is no picture.
    std::function<bool(PictureCover::View&)> ViewProvider;
    std::function<std::vector<PlacedModel>()> ModelProvider;
    // The background without a picture.
    std::uint8_t FillRed { 40 };
    std::uint8_t FillGreen { 44 };
    std::uint8_t FillBlue { 52 };

    void Render(const Camera& camera, RenderTexture& target) override;
    bool RenderScreen(const Camera& camera, std::span<std::uint32_t> words, int width, int height) override;

private:
    // A part of the view in the GL's pixels: from the lower left corner, rows bottom-up.
    struct Covered {
        int X { 0 };
        int Y { 0 };
        int Width { 0 };
        int Height { 0 };
    };
    struct Uploaded {
        std::weak_ptr<const Platform::Model> Source;
        std::unique_ptr<GlMesh> Mesh;
    };
    const GlMesh& MeshOf(const std::shared_ptr<const Platform::Model>& model);
    // Where the models and their shadows may show; none when they are all out of the view.
    static std::optional<Covered> CoveredBy(const std::vector<PlacedModel>& placed, const Mat4& viewProjection, int width, int height);
    void DrawModels(const std::vector<PlacedModel>& placed, const Camera& camera, const Mat4& viewProjection, const Covered& covered, int width,
        int height);
    // The view into `pixels`: width x height, rows top-down, in the order given.
    void Draw(const Camera& camera, std::uint32_t* pixels, int width, int height, PictureCover::Order order);
    void DrawPicture(std::uint32_t* pixels, int width, int height, PictureCover::Order order, PictureCover::Fit& fit);
    void LayOver(const Covered& covered, std::uint8_t* pixels, int width, int height, PictureCover::Order order) const;

    std::unique_ptr<SceneShader> _shader;
    std::unique_ptr<GlFrameTarget> _target;
    std::unique_ptr<GlMesh> _shadow;
    PictureCover _cover;
    std::map<const Platform::Model*, Uploaded> _meshes;
    std::vector<std::uint8_t> _pixels;
};

} // namespace Platform
