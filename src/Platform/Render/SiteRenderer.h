#pragma once

#include "Platform/AR/CameraIntrinsics.h"
#include "Platform/Core/Pose.h"
#include "Platform/Core/Vec2.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Platform {

class GlFrameTarget;
class GlMesh;
class GlTexture;
class PlaqueFace;
class SceneShader;
class SimulatedCamera;
struct Site;

// The site in colour as the simulated camera sees it, through OpenGL: paving to the horizon, a
// sandstone wall behind each plaque reaching down to the floor, the plaques' faces, the sky, in
// daylight. The frame is in the sensor's orientation, as the camera's CPU image is. Keeps its GL
// objects between frames; main thread only.
class SiteRenderer {
public:
    // The seed chooses the paving's, the stones' and the clouds' patterns.
    explicit SiteRenderer(std::uint64_t seed);
    ~SiteRenderer();
    SiteRenderer(const SiteRenderer&) = delete;
    SiteRenderer& operator=(const SiteRenderer&) = delete;

    // Fills `rgba` with intrinsics.Width x intrinsics.Height pixels, 4 bytes each, rows top-down
    // in the image's order (pixel (x, y) covers image points x..x+1, y..y+1).
    void Render(const Site& site, const SimulatedCamera& camera, const CameraIntrinsics& intrinsics, const Pose& cameraPose,
        std::vector<std::uint8_t>& rgba);
    // Whether the last Render drew what Render would draw now: the same plaques, floor, optics and
    // pose. A camera held still before a still site needs no new frame.
    bool Shows(const Site& site, const SimulatedCamera& camera, const CameraIntrinsics& intrinsics, const Pose& cameraPose) const;

private:
    // Everything a frame is drawn from: the plaques, and the rest in one comparable record.
    struct Plaque {
        std::shared_ptr<const PlaqueFace> Face;
        Vec2 Size {};
        Platform::Pose Pose {};
    };
    struct View {
        float FloorHeight { 0.0f };
        Vec2 FloorCentre {};
        Vec2 ImageRight {};
        Vec2 ImageUp {};
        float NearClip { 0.0f };
        float FarClip { 0.0f };
        Vec2 FocalLength {};
        Vec2 PrincipalPoint {};
        int Width { 0 };
        int Height { 0 };
        Platform::Pose CameraPose {};
        bool operator==(const View&) const = default;
    };
    static View ViewOf(const Site& site, const SimulatedCamera& camera, const CameraIntrinsics& intrinsics, const Pose& cameraPose);

    struct Face {
        std::weak_ptr<const PlaqueFace> Source;
        std::unique_ptr<GlTexture> Texture;
    };
    const GlTexture& TextureOf(const std::shared_ptr<const PlaqueFace>& face);

    std::unique_ptr<SceneShader> _shader;
    std::unique_ptr<GlFrameTarget> _target;
    std::unique_ptr<GlMesh> _mesh;
    std::unique_ptr<GlMesh> _sky;
    std::unique_ptr<GlTexture> _paving;
    std::unique_ptr<GlTexture> _stone;
    std::unique_ptr<GlTexture> _clouds;
    std::map<const PlaqueFace*, Face> _faces;
    // What the last frame was drawn from, kept in place so that asking each frame allocates nothing.
    std::vector<Plaque> _drawnPlaques;
    std::optional<View> _drawn;
};

} // namespace Platform
