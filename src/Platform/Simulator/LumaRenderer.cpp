#include "Platform/Simulator/LumaRenderer.h"

#include "Platform/Core/SplitMix.h"
#include "Platform/Render/SiteRenderer.h"
#include "Platform/Simulator/SimulatedCamera.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// The frame as one plane of grey, cleared, its rows rowStride bytes apart.
CameraImageBuffer::Plane& OnePlane(CameraImageBuffer& out, int width, int height, int rowStride)
{
    out.Width = width;
    out.Height = height;
    out.Planes.resize(1);
    CameraImageBuffer::Plane& plane = out.Planes[0];
    plane.RowStride = rowStride;
    plane.PixelStride = 1;
    plane.Data.assign(static_cast<std::size_t>(rowStride) * static_cast<std::size_t>(height), 0);
    return plane;
}

} // namespace

LumaRenderer::LumaRenderer(std::uint64_t seed)
    : _site(std::make_unique<SiteRenderer>(seed))
{
}

LumaRenderer::~LumaRenderer() = default;

void LumaRenderer::Render(const Site& site, const SimulatedCamera& camera, const CameraIntrinsics& intr, const Pose& cameraPose,
    const RenderEffects& effects, std::uint64_t frameSeed, CameraImageBuffer& out)
{
    const int width = std::max(intr.Width, 1);
    const int height = std::max(intr.Height, 1);
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The rasteriser only for a view that changed; the sensor's effects below are every frame's own.
    if (_colour.size() != count * 4 || !_site->Shows(site, camera, intr, cameraPose)) {
        _site->Render(site, camera, intr, cameraPose, _colour);
    }
    _colourWidth = width;
    _colourHeight = height;

    // The sensor's grey is the BT.601 luma of the colour it sees.
    const std::uint8_t* rgba = _colour.data();
    const int rowStride = width + std::max(camera.RowPadding, 0);
    const bool untouched = effects.Gain == 1.0f && effects.Bias == 0.0f && effects.Vignette == 0.0f && effects.Flicker == 0.0f
        && !(effects.BlurSigma > 0.0f) && !(effects.NoiseSigma > 0.0f);
    if (untouched) {
        // A clean camera: the luma rounded, in one pass.
        CameraImageBuffer::Plane& plane = OnePlane(out, width, height, rowStride);
        SensorEffects::Grey(rgba, width, height, plane.Data.data(), rowStride);
        return;
    }

    // Lighting, then the optics' blur, then the sensor's noise.
    _radiance.resize(count);
    SensorEffects::Lighting lighting { effects.Gain, effects.Bias, effects.Vignette, intr.PrincipalPoint.x, intr.PrincipalPoint.y, 1.0f };
    if (effects.Flicker != 0.0f) {
        lighting.Gain *= 1.0f + effects.Flicker * (2.0f * SplitMix::Uniform(SplitMix::Mix(frameSeed ^ 0xF11C4E5ull)) - 1.0f);
    }
    lighting.CornerSquared = std::max(lighting.CentreX * lighting.CentreX + lighting.CentreY * lighting.CentreY, 1.0f);
    SensorEffects::Light(rgba, width, height, lighting, _radiance.data());
    _effects.Blur(_radiance, width, height, RenderEffects::BlurPixels(effects.BlurSigma, intr));
    CameraImageBuffer::Plane& plane = OnePlane(out, width, height, rowStride);
    SensorEffects::Quantise(_radiance.data(), width, height, effects.NoiseSigma, SplitMix::Mix(frameSeed), plane.Data.data(), rowStride);
}

} // namespace Platform
