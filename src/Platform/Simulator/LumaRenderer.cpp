#include "Platform/Simulator/LumaRenderer.h"

#include "Platform/Simulator/SimulatedCamera.h"
#include "Platform/Simulator/Site.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Platform {

namespace {

constexpr int TileSize = 256;
constexpr float NearestHit = 0.05f;
constexpr float FarthestFloor = 40.0f;
constexpr float BackOfPlaque = 60.0f;

std::uint64_t SplitMix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// floor() without a library call, for values well within the range of an int.
int FloorToInt(float v)
{
    const int t = static_cast<int>(v);
    return static_cast<float>(t) > v ? t - 1 : t;
}

float Uniform(std::uint64_t bits) { return static_cast<float>(bits >> 40) / static_cast<float>(1u << 24); }

// Something affine in the pixel: value = at0 + x * dx + y * dy.
struct Affine {
    float at0 { 0.0f };
    float dx { 0.0f };
    float dy { 0.0f };

    float At(float x, float y) const { return at0 + x * dx + y * dy; }
};

Affine Along(Vec3 d0, Vec3 dX, Vec3 dY, Vec3 axis)
{
    return { Vec3::Dot(d0, axis), Vec3::Dot(dX, axis), Vec3::Dot(dY, axis) };
}

// A flat surface in the view: a plaque or the floor.
struct Surface {
    const SitePlaque* Plaque { nullptr };
    int Level { 0 };
    // Signed distance of the camera from the plane along its normal, and the camera's place on its axes.
    float Height { 0.0f };
    float OriginX { 0.0f };
    float OriginZ { 0.0f };
    Affine Den;
    Affine AlongX;
    Affine AlongZ;
    int X0 { 0 }, X1 { 0 }, Y0 { 0 }, Y1 { 0 };
};

Surface SurfaceOf(Vec3 centre, Vec3 normal, Vec3 axisX, Vec3 axisZ, Vec3 origin, Vec3 d0, Vec3 dX, Vec3 dY)
{
    Surface s;
    s.Height = Vec3::Dot(origin - centre, normal);
    s.OriginX = Vec3::Dot(origin - centre, axisX);
    s.OriginZ = Vec3::Dot(origin - centre, axisZ);
    s.Den = Along(d0, dX, dY, normal);
    s.AlongX = Along(d0, dX, dY, axisX);
    s.AlongZ = Along(d0, dX, dY, axisZ);
    return s;
}

} // namespace

LumaRenderer::LumaRenderer(std::uint64_t seed)
{
    // Value noise of a few octaves, wrapping at the tile's edges: walls, floor and sky alike.
    _background.assign(static_cast<std::size_t>(TileSize) * TileSize, 0.0f);
    float amplitude = 48.0f;
    for (int cells = 4; cells <= 64; cells *= 2) {
        std::vector<float> lattice(static_cast<std::size_t>(cells) * static_cast<std::size_t>(cells));
        for (std::size_t i = 0; i < lattice.size(); ++i) {
            lattice[i] = Uniform(SplitMix(seed * 0x100000001B3ull + static_cast<std::uint64_t>(cells) * 7919u + i)) * 2.0f - 1.0f;
        }
        const float cellSize = static_cast<float>(TileSize) / static_cast<float>(cells);
        for (int y = 0; y < TileSize; ++y) {
            const float gy = static_cast<float>(y) / cellSize;
            const int y0 = static_cast<int>(gy);
            const float ty = gy - static_cast<float>(y0);
            const float sy = ty * ty * (3.0f - 2.0f * ty);
            for (int x = 0; x < TileSize; ++x) {
                const float gx = static_cast<float>(x) / cellSize;
                const int x0 = static_cast<int>(gx);
                const float tx = gx - static_cast<float>(x0);
                const float sx = tx * tx * (3.0f - 2.0f * tx);
                const auto at = [&](int cx, int cy) { return lattice[static_cast<std::size_t>((cy % cells) * cells + (cx % cells))]; };
                const float top = at(x0, y0) + sx * (at(x0 + 1, y0) - at(x0, y0));
                const float bottom = at(x0, y0 + 1) + sx * (at(x0 + 1, y0 + 1) - at(x0, y0 + 1));
                _background[static_cast<std::size_t>(y * TileSize + x)] += amplitude * (top + sy * (bottom - top));
            }
        }
        amplitude *= 0.55f;
    }
    for (float& level : _background) {
        level = std::clamp(120.0f + level, 20.0f, 230.0f);
    }
}

float LumaRenderer::Background(float s, float t) const
{
    // Bilinear with wrapping; s and t in tile texels, well within the range of an int.
    const int is = FloorToInt(s);
    const int it = FloorToInt(t);
    const float as = s - static_cast<float>(is);
    const float at = t - static_cast<float>(it);
    const int x0 = is & (TileSize - 1);
    const int y0 = it & (TileSize - 1);
    const int x1 = (x0 + 1) & (TileSize - 1);
    const int y1 = (y0 + 1) & (TileSize - 1);
    const float* row0 = _background.data() + static_cast<std::size_t>(y0) * TileSize;
    const float* row1 = _background.data() + static_cast<std::size_t>(y1) * TileSize;
    const float top = row0[x0] + as * (row0[x1] - row0[x0]);
    const float bottom = row1[x0] + as * (row1[x1] - row1[x0]);
    return top + at * (bottom - top);
}

void LumaRenderer::Render(const Site& site, const SimulatedCamera& camera, const CameraIntrinsics& intr, const Pose& cameraPose,
    const RenderEffects& effects, std::uint64_t frameSeed, CameraImageBuffer& out)
{
    const int width = std::max(intr.Width, 1);
    const int height = std::max(intr.Height, 1);
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    _radiance.resize(count);

    // The world ray through pixel (x, y) is d0 + x dX + y dY (camera-local z = 1), through its centre.
    const Vec3 origin = cameraPose.Position;
    const Vec3 r0 = camera.RayThroughImagePoint(intr, { 0.5f, 0.5f });
    const Vec3 rX = camera.RayThroughImagePoint(intr, { 1.5f, 0.5f }) - r0;
    const Vec3 rY = camera.RayThroughImagePoint(intr, { 0.5f, 1.5f }) - r0;
    const Vec3 d0 = cameraPose.Rotation * r0;
    const Vec3 dX = cameraPose.Rotation * rX;
    const Vec3 dY = cameraPose.Rotation * rY;
    const Mat4 worldToCamera = cameraPose.WorldToLocal();

    std::vector<Surface> surfaces;
    for (const SitePlaque& plaque : site.Plaques) {
        if (!plaque.Face || !(plaque.Size.x > 0.0f) || !(plaque.Size.y > 0.0f)) {
            continue;
        }
        const Pose& pose = plaque.Pose;
        Surface s = SurfaceOf(pose.Position, pose.Up(), pose.Right(), pose.Forward(), origin, d0, dX, dY);
        s.Plaque = &plaque;
        s.X0 = 0, s.X1 = width, s.Y0 = 0, s.Y1 = height;
        // Only the pixels around the projected plaque can see it, when all of it is in front.
        std::array<Vec2, 4> corners;
        bool inFront = true;
        const float hw = plaque.Size.x / 2.0f;
        const float hh = plaque.Size.y / 2.0f;
        const Vec3 local[4] = { { -hw, 0, hh }, { hw, 0, hh }, { hw, 0, -hh }, { -hw, 0, -hh } };
        for (std::size_t k = 0; k < 4 && inFront; ++k) {
            const Vec3 c = worldToCamera.MultiplyPoint3x4(pose.LocalToWorld().MultiplyPoint3x4(local[k]));
            const auto point = c.z > NearestHit ? camera.ImagePointOf(intr, c) : std::nullopt;
            inFront = point.has_value();
            if (point) {
                corners[k] = *point;
            }
        }
        if (inFront) {
            float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
            for (const Vec2 c : corners) {
                minX = std::min(minX, c.x), maxX = std::max(maxX, c.x), minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
            }
            s.X0 = static_cast<int>(std::clamp(std::floor(minX) - 1.0f, 0.0f, static_cast<float>(width)));
            s.X1 = static_cast<int>(std::clamp(std::ceil(maxX) + 1.0f, 0.0f, static_cast<float>(width)));
            s.Y0 = static_cast<int>(std::clamp(std::floor(minY) - 1.0f, 0.0f, static_cast<float>(height)));
            s.Y1 = static_cast<int>(std::clamp(std::ceil(maxY) + 1.0f, 0.0f, static_cast<float>(height)));
            // Sample the face level whose texels come closest to one per pixel.
            const float widthPx = (Vec2::Distance(corners[0], corners[1]) + Vec2::Distance(corners[3], corners[2])) / 2.0f;
            const float heightPx = (Vec2::Distance(corners[0], corners[3]) + Vec2::Distance(corners[1], corners[2])) / 2.0f;
            if (widthPx > 0.0f && heightPx > 0.0f) {
                s.Level = plaque.Face->LevelFor(
                    std::sqrt(static_cast<float>(plaque.Face->Width()) / widthPx * static_cast<float>(plaque.Face->Height()) / heightPx));
            }
        }
        if (s.X0 < s.X1 && s.Y0 < s.Y1) {
            surfaces.push_back(s);
        }
    }
    const Surface floor = SurfaceOf({ site.Floor.Centre.x, site.Floor.Height, site.Floor.Centre.y }, Vec3::Up(), Vec3::Right(),
        Vec3::Forward(), origin, d0, dX, dY);
    const bool floorVisible = floor.Height > 0.0f;

    constexpr float Unseen = std::numeric_limits<float>::infinity();
    _depth.assign(static_cast<std::size_t>(width), Unseen);
    for (int y = 0; y < height; ++y) {
        const float fy = static_cast<float>(y);
        float* row = _radiance.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        std::fill(_depth.begin(), _depth.end(), Unseen);

        if (floorVisible) {
            for (int x = 0; x < width; ++x) {
                const float fx = static_cast<float>(x);
                const float den = floor.Den.At(fx, fy);
                if (!(den < 0.0f)) {
                    continue;
                }
                const float t = -floor.Height / den;
                if (!(t < FarthestFloor)) {
                    continue;
                }
                const float wx = floor.OriginX + t * floor.AlongX.At(fx, fy);
                const float wz = floor.OriginZ + t * floor.AlongZ.At(fx, fy);
                _depth[static_cast<std::size_t>(x)] = t;
                row[x] = 0.75f * Background(wx * 96.0f, wz * 96.0f);
            }
        }
        for (const Surface& s : surfaces) {
            if (y < s.Y0 || y >= s.Y1) {
                continue;
            }
            const SitePlaque& plaque = *s.Plaque;
            const float invW = 1.0f / plaque.Size.x;
            const float invH = 1.0f / plaque.Size.y;
            const bool front = s.Height > 0.0f;
            for (int x = s.X0; x < s.X1; ++x) {
                const float fx = static_cast<float>(x);
                const float den = s.Den.At(fx, fy);
                // The camera's distance to the plane and the ray's step towards it have opposite signs when it meets it.
                const float t = -s.Height / den;
                if (!(t > NearestHit) || !(t < _depth[static_cast<std::size_t>(x)])) {
                    continue;
                }
                const float u = (s.OriginX + t * s.AlongX.At(fx, fy)) * invW + 0.5f;
                const float v = 0.5f - (s.OriginZ + t * s.AlongZ.At(fx, fy)) * invH;
                if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f)) {
                    continue;
                }
                _depth[static_cast<std::size_t>(x)] = t;
                row[x] = front ? plaque.Face->Sample(u, v, s.Level) : BackOfPlaque;
            }
        }
        for (int x = 0; x < width; ++x) {
            if (_depth[static_cast<std::size_t>(x)] != Unseen) {
                continue;
            }
            // The distant world: the background on the faces of a cube around the camera.
            const float fx = static_cast<float>(x);
            const Vec3 d { d0.x + fx * dX.x + fy * dY.x, d0.y + fx * dX.y + fy * dY.y, d0.z + fx * dX.z + fy * dY.z };
            const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
            float s = 0.0f, t = 0.0f, offset = 0.0f;
            if (ax >= ay && ax >= az) {
                const float inverse = 160.0f / ax;
                s = d.z * inverse, t = d.y * inverse, offset = d.x > 0.0f ? 0.0f : 64.0f;
            } else if (ay >= az) {
                const float inverse = 160.0f / ay;
                s = d.x * inverse, t = d.z * inverse, offset = d.y > 0.0f ? 128.0f : 192.0f;
            } else {
                const float inverse = 160.0f / az;
                s = d.x * inverse, t = d.y * inverse, offset = d.z > 0.0f ? 32.0f : 96.0f;
            }
            row[x] = Background(s + offset, t + offset);
        }
    }

    // Lighting, then the optics' blur, then the sensor's noise.
    float gain = effects.Gain;
    if (effects.Flicker != 0.0f) {
        gain *= 1.0f + effects.Flicker * (2.0f * Uniform(SplitMix(frameSeed ^ 0xF11C4E5ull)) - 1.0f);
    }
    const float cx = intr.PrincipalPoint.x;
    const float cy = intr.PrincipalPoint.y;
    const float cornerSquared = std::max(cx * cx + cy * cy, 1.0f);
    for (int y = 0; y < height; ++y) {
        float* row = _radiance.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        const float ry = static_cast<float>(y) + 0.5f - cy;
        for (int x = 0; x < width; ++x) {
            float level = gain * row[x] + effects.Bias;
            if (effects.Vignette != 0.0f) {
                const float rx = static_cast<float>(x) + 0.5f - cx;
                level *= 1.0f - effects.Vignette * std::min((rx * rx + ry * ry) / cornerSquared, 1.0f);
            }
            row[x] = level;
        }
    }
    if (effects.BlurSigma > 0.0f) {
        Blur(width, height, effects.BlurSigma);
    }

    const int rowStride = width + std::max(camera.RowPadding, 0);
    out.Width = width;
    out.Height = height;
    out.Planes.resize(1);
    CameraImageBuffer::Plane& plane = out.Planes[0];
    plane.RowStride = rowStride;
    plane.PixelStride = 1;
    plane.Data.assign(static_cast<std::size_t>(rowStride) * static_cast<std::size_t>(height), 0);
    const bool noisy = effects.NoiseSigma > 0.0f;
    // Irwin-Hall of four uniforms: mean 2, standard deviation sqrt(1/3).
    const float noiseScale = effects.NoiseSigma / 0.57735027f;
    const std::uint64_t noiseKey = SplitMix(frameSeed);
    for (int y = 0; y < height; ++y) {
        const float* row = _radiance.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        std::uint8_t* target = plane.Data.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowStride);
        for (int x = 0; x < width; ++x) {
            float level = row[x];
            if (noisy) {
                const std::uint64_t bits = SplitMix(noiseKey + static_cast<std::uint64_t>(y) * static_cast<std::uint64_t>(width) + static_cast<std::uint64_t>(x));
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
