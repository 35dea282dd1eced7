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
    _site->Render(site, camera, intr, cameraPose, _colour);
    _colourWidth = width;
    _colourHeight = height;

    // The sensor's grey is the BT.601 luma of the colour it sees, in thousandths.
    const std::uint8_t* rgba = _colour.data();
    const auto luma = [rgba](std::size_t i) { return 299 * rgba[4 * i] + 587 * rgba[4 * i + 1] + 114 * rgba[4 * i + 2]; };
    const int rowStride = width + std::max(camera.RowPadding, 0);
    const bool untouched = effects.Gain == 1.0f && effects.Bias == 0.0f && effects.Vignette == 0.0f && effects.Flicker == 0.0f
        && !(effects.BlurSigma > 0.0f) && !(effects.NoiseSigma > 0.0f);
    if (untouched) {
        // A clean camera: the luma rounded, in one pass.
        CameraImageBuffer::Plane& plane = OnePlane(out, width, height, rowStride);
        for (int y = 0; y < height; ++y) {
            std::uint8_t* target = plane.Data.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowStride);
            const std::size_t first = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            for (int x = 0; x < width; ++x) {
                target[x] = static_cast<std::uint8_t>((luma(first + static_cast<std::size_t>(x)) + 500) / 1000);
            }
        }
        return;
    }

    // Lighting, then the optics' blur, then the sensor's noise.
    _radiance.resize(count);
    float gain = effects.Gain;
    if (effects.Flicker != 0.0f) {
        gain *= 1.0f + effects.Flicker * (2.0f * SplitMix::Uniform(SplitMix::Mix(frameSeed ^ 0xF11C4E5ull)) - 1.0f);
    }
    const float cx = intr.PrincipalPoint.x;
    const float cy = intr.PrincipalPoint.y;
    const float cornerSquared = std::max(cx * cx + cy * cy, 1.0f);
    for (int y = 0; y < height; ++y) {
        float* row = _radiance.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        const std::size_t first = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        const float ry = static_cast<float>(y) + 0.5f - cy;
        for (int x = 0; x < width; ++x) {
            float level = gain * (static_cast<float>(luma(first + static_cast<std::size_t>(x))) / 1000.0f) + effects.Bias;
            if (effects.Vignette != 0.0f) {
                const float rx = static_cast<float>(x) + 0.5f - cx;
                level *= 1.0f - effects.Vignette * std::min((rx * rx + ry * ry) / cornerSquared, 1.0f);
            }
            row[x] = level;
        }
    }
    if (const float sigma = RenderEffects::BlurPixels(effects.BlurSigma, intr); sigma > 0.0f) {
        Blur(width, height, sigma);
    }

    CameraImageBuffer::Plane& plane = OnePlane(out, width, height, rowStride);
    const bool noisy = effects.NoiseSigma > 0.0f;
    // Irwin-Hall of four uniforms: mean 2, standard deviation sqrt(1/3).
    const float noiseScale = effects.NoiseSigma / 0.57735027f;
    const std::uint64_t noiseKey = SplitMix::Mix(frameSeed);
    for (int y = 0; y < height; ++y) {
        const float* row = _radiance.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        std::uint8_t* target = plane.Data.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowStride);
        for (int x = 0; x < width; ++x) {
            float level = row[x];
            if (noisy) {
                const std::uint64_t bits = SplitMix::Mix(noiseKey + static_cast<std::uint64_t>(y) * static_cast<std::uint64_t>(width) + static_cast<std::uint64_t>(x));
                const float sum = static_cast<float>((bits & 0xFFFF) + ((bits >> 16) & 0xFFFF) + ((bits >> 32) & 0xFFFF) + (bits >> 48)) / 65535.0f;
                level += (sum - 2.0f) * noiseScale;
            }
            // Clamped before the conversion, so NaN and huge levels cannot reach it.
            target[x] = static_cast<std::uint8_t>(std::clamp(level + 0.5f, 0.0f, 255.0f));
        }
    }
}

void LumaRenderer::Blur(int width, int height, float sigma)
{
    const int radius = std::max(1, static_cast<int>(std::ceil(sigma * 3.0f)));
    std::vector<float> kernel(static_cast<std::size_t>(2 * radius + 1));
    float total = 0.0f;
    for (int i = -radius; i <= radius; ++i) {
        const float w = std::exp(-0.5f * static_cast<float>(i * i) / (sigma * sigma));
        kernel[static_cast<std::size_t>(i + radius)] = w;
        total += w;
    }
    for (float& w : kernel) {
        w /= total;
    }
    _blurred.resize(_radiance.size());
    const std::size_t w = static_cast<std::size_t>(width);
    const float* k = kernel.data() + radius;
    // Rows, then columns; the border repeats, and only the pixels near it need the clamp.
    for (int y = 0; y < height; ++y) {
        const float* in = _radiance.data() + static_cast<std::size_t>(y) * w;
        float* out = _blurred.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < width; ++x) {
            float sum = 0.0f;
            if (x >= radius && x + radius < width) {
                for (int i = -radius; i <= radius; ++i) {
                    sum += k[i] * in[x + i];
                }
            } else {
                for (int i = -radius; i <= radius; ++i) {
                    sum += k[i] * in[std::clamp(x + i, 0, width - 1)];
                }
            }
            out[x] = sum;
        }
    }
    std::vector<const float*> rows(static_cast<std::size_t>(2 * radius + 1));
    for (int y = 0; y < height; ++y) {
        for (int i = -radius; i <= radius; ++i) {
            rows[static_cast<std::size_t>(i + radius)] = _blurred.data() + static_cast<std::size_t>(std::clamp(y + i, 0, height - 1)) * w;
        }
        float* out = _radiance.data() + static_cast<std::size_t>(y) * w;
        std::fill(out, out + width, 0.0f);
        for (int i = -radius; i <= radius; ++i) {
            const float weight = k[i];
            const float* in = rows[static_cast<std::size_t>(i + radius)];
            for (int x = 0; x < width; ++x) {
                out[x] += weight * in[x];
            }
        }
    }
}

} // namespace Platform
