/*
 * Carries a plaque from its pose and size to a quad of image pixels, and resamples that quad into
 * a rectangular grey image. The four points from GetWorldCorners can go through TryProjectPinhole,
 * with a mapping from BuildPinhole, or through TryProjectToImage with the display matrix itself.
 * Both keep the corner order, on which the winding test, the size choice and TrySquareToQuad rely.
 * No state is kept between calls, so the caller must hand each result on and check each bool
 * first.
 */
#include "OCR/PlaqueProjection.h"

#include "OCR/WarpGrayKernels.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace KelvarraAR {

using Platform::Mat4;
using Platform::Vec2;
using Platform::Vec3;

namespace {

// Round half to even (the default rounding mode), saturating: NaN gives 0, out-of-range values the
// nearest int limit, so a broken quad cannot reach an undefined conversion.
std::int32_t RoundHalfEven(double x)
{
    if (std::isnan(x)) {
        return 0;
    }
    const double r = std::nearbyint(x);
    if (r >= 2147483647.0) {
        return INT32_MAX;
    }
    if (r <= -2147483648.0) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(r);
}

} // namespace

bool PlaqueProjection::Homography::TrySquareToQuad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Homography& H)
{
    H = {};
    const float sx = p0.x - p1.x + p2.x - p3.x;
    const float sy = p0.y - p1.y + p2.y - p3.y;
    // Both sums vanish for a parallelogram, which needs no perspective: (0,0), (4,0), (4,2), (0,2)
    // gives a = 4 and e = 2, while g and h keep their zeros.
    if (std::fabs(sx) < 0.000001f && std::fabs(sy) < 0.000001f) {
        H.a = p1.x - p0.x;
        H.b = p3.x - p0.x;
        H.c = p0.x;
        H.d = p1.y - p0.y;
        H.e = p3.y - p0.y;
        H.f = p0.y;
        return true;
    }
    const float dx1 = p1.x - p2.x;
    const float dx2 = p3.x - p2.x;
    const float dy1 = p1.y - p2.y;
    const float dy2 = p3.y - p2.y;
    const float den = dx1 * dy2 - dy1 * dx2;
    // den is the cross product of the edges leaving p2; near zero, p1, p2 and p3 are almost in
    // line and the divisions below would blow up.
    if (std::fabs(den) < 0.000000001f) {
        return false;
    }
    H.g = (sx * dy2 - dx2 * sy) / den;
    H.h = (dx1 * sy - dy1 * sx) / den;
    // With g and h known, the rest follows from the corners: at (1,0), (a + c) / (g + 1) must
    // equal p1.x.
    H.a = p1.x - p0.x + H.g * p1.x;
    H.b = p3.x - p0.x + H.h * p3.x;
    H.c = p0.x;
    H.d = p1.y - p0.y + H.g * p1.y;
    H.e = p3.y - p0.y + H.h * p3.y;
    H.f = p0.y;
    return true;
}

bool PlaqueProjection::TryGetPlaqueSize(Vec2 referenceSize, bool referenceSizeSpecified, Vec2 runtimeSize, Vec2 storyOverride,
    Vec2 globalFallback, Vec2& size, std::string_view& source)
{
    if (IsValid(storyOverride)) {
        size = storyOverride;
        source = "story override";
        return true;
    }
    if (referenceSizeSpecified && IsValid(referenceSize)) {
        size = referenceSize;
        source = "reference image specified size";
        return true;
    }
    if (IsValid(runtimeSize)) {
        size = runtimeSize;
        source = "tracked image runtime size";
        return true;
    }
    if (IsValid(globalFallback)) {
        size = globalFallback;
        source = "global fallback";
        return true;
    }
    size = Vec2::Zero();
    source = "none";
    return false;
}

bool PlaqueProjection::IsValid(Vec2 s)
{
    // Written so that NaN fails too; a size such as (0.2, 0) is passed over as a whole, not
    // completed from another source.
    return s.x > 0.01f && s.y > 0.01f;
}

void PlaqueProjection::GetWorldCorners(const Mat4& imageTransform, Vec2 sizeMeters, Platform::Rect region, std::span<Vec3, 4> outCorners)
{
    const float xMax = region.x + region.width;
    const float yMax = region.y + region.height;
    outCorners[0] = ToWorld(imageTransform, sizeMeters, region.x, region.y);
    outCorners[1] = ToWorld(imageTransform, sizeMeters, xMax, region.y);
    outCorners[2] = ToWorld(imageTransform, sizeMeters, xMax, yMax);
    outCorners[3] = ToWorld(imageTransform, sizeMeters, region.x, yMax);
}

Vec3 PlaqueProjection::ToWorld(const Mat4& t, Vec2 size, float u, float v)
{
    // v runs downwards while local Z points to the top, hence the opposite signs: size (0.4, 0.2)
    // at u = v = 0 gives (-0.2, 0, 0.1), the top left corner.
    return t.MultiplyPoint3x4({ size.x * (u - 0.5f), 0.0f, size.y * (0.5f - v) });
}

Vec2 PlaqueProjection::ApplyDisplayMatrix(const Mat4& m, Vec2 uv, bool rowVector)
{
    // The readings also differ in where the translation sits: m20 and m21 for row vectors, m02 and
    // m12 for column vectors.
    if (rowVector) {
        return { m.m00 * uv.x + m.m10 * uv.y + m.m20, m.m01 * uv.x + m.m11 * uv.y + m.m21 };
    }
    return { m.m00 * uv.x + m.m01 * uv.y + m.m02, m.m10 * uv.x + m.m11 * uv.y + m.m12 };
}

bool PlaqueProjection::DetectRowVector(const Mat4& m)
{
    // The row reading wins when both fit, as with the identity matrix, and also when neither does.
    if (CornersInside(m, true)) {
        return true;
    }
    // Only when the column reading fits and the row reading does not.
    return !CornersInside(m, false);
}

bool PlaqueProjection::CornersInside(const Mat4& m, bool rowVector)
{
    constexpr Vec2 corners[] = { { 0.0f, 0.0f }, { 1.0f, 0.0f }, { 0.0f, 1.0f }, { 1.0f, 1.0f } };
    for (const Vec2 corner : corners) {
        const Vec2 p = ApplyDisplayMatrix(m, corner, rowVector);
        if (!(p.x >= -0.02f && p.x <= 1.02f && p.y >= -0.02f && p.y <= 1.02f)) {
            return false;
        }
    }
    return true;
}

PinholeMapping PlaqueProjection::BuildPinhole(const Platform::CameraIntrinsics& intr, const Mat4& display, bool rowVector, bool flipV)
{
    const auto map = [&](Vec2 p) {
        Vec2 q = ApplyDisplayMatrix(display, p, rowVector);
        if (flipV) {
            q.y = 1.0f - q.y;
        }
        return q;
    };
    // Differences from the centre cancel the translation and leave only direction. With an
    // identity matrix and flipV, c2 - c0 is about (0, -0.05), so screenUp becomes (0, -1).
    const Vec2 c0 = map({ 0.5f, 0.5f });
    const Vec2 c1 = map({ 0.55f, 0.5f });
    const Vec2 c2 = map({ 0.5f, 0.55f });

    PinholeMapping m;
    m.fx = intr.FocalLength.x;
    m.fy = intr.FocalLength.y;
    m.cx = intr.PrincipalPoint.x;
    m.cy = intr.PrincipalPoint.y;
    m.screenRight = Snap(c1 - c0);
    m.screenUp = Snap(c2 - c0);
    return m;
}

Vec2 PlaqueProjection::Snap(Vec2 d)
{
    // Only the direction survives, so the display matrix never scales the focal lengths. A tie,
    // including a zero vector, goes to x.
    if (std::fabs(d.x) >= std::fabs(d.y)) {
        return { d.x >= 0.0f ? 1.0f : -1.0f, 0.0f };
    }
    return { 0.0f, d.y >= 0.0f ? 1.0f : -1.0f };
}

bool PlaqueProjection::TryProjectPinhole(
    const Mat4& worldToCamera, const PinholeMapping& m, std::span<const Vec3, 4> world, std::span<Vec2, 4> outPixels)
{
    for (std::size_t k = 0; k < 4; ++k) {
        const Vec3 c = worldToCamera.MultiplyPoint3x4(world[k]);
        // Tested before the division, which would mirror points behind the camera and explode near
        // zero depth.
        if (c.z <= 0.05f) {
            return false;
        }
        const Vec2 n { c.x / c.z, c.y / c.z };
        // Camera right and up are re-expressed along the image axes: with screenUp (0, -1) and a
        // positive fy, a point above the optical axis gets a smaller pixel y.
        const Vec2 d = m.screenRight * n.x + m.screenUp * n.y;
        outPixels[k] = { m.cx + m.fx * d.x, m.cy + m.fy * d.y };
    }
    return true;
}

bool PlaqueProjection::TryProjectToImage(const ViewportProjection& worldToViewport, const Mat4& displayMatrix, bool rowVector,
    bool flipV, int imageW, int imageH, std::span<const Vec3, 4> world, std::span<Vec2, 4> outPixels)
{
    for (std::size_t k = 0; k < 4; ++k) {
        const Vec3 viewport = worldToViewport(world[k]);
        if (viewport.z <= 0.05f) {
            return false;
        }
        Vec2 p = ApplyDisplayMatrix(displayMatrix, { viewport.x, viewport.y }, rowVector);
        if (flipV) {
            p.y = 1.0f - p.y;
        }
        outPixels[k] = { p.x * static_cast<float>(imageW), p.y * static_cast<float>(imageH) };
    }
    return true;
}

bool PlaqueProjection::HasExpectedWinding(std::span<const Vec2, 4> q)
{
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec2 e = q[(i + 1) % 4] - q[i];
        const Vec2 f = q[(i + 2) % 4] - q[(i + 1) % 4];
        // Positive at all four corners means convex and clockwise on screen, since y points down:
        // edges (4,0) then (0,2) give 8. A mirrored quad gives negatives, a repeated corner 0.
        const float cross = e.x * f.y - e.y * f.x;
        if (!(cross > 0.0f)) {
            return false;
        }
    }
    return true;
}

bool PlaqueProjection::IsInside(std::span<const Vec2, 4> q, int w, int h, float margin)
{
    // Pixel indices end at w - 1: width 100 with margin 2 accepts x from 2 to 97.
    const float maxX = static_cast<float>(w - 1) - margin;
    const float maxY = static_cast<float>(h - 1) - margin;
    for (const Vec2 p : q) {
        if (!(p.x >= margin && p.x <= maxX && p.y >= margin && p.y <= maxY)) {
            return false;
        }
    }
    return true;
}

float PlaqueProjection::AverageWidthPx(std::span<const Vec2, 4> q)
{
    return (Vec2::Distance(q[0], q[1]) + Vec2::Distance(q[3], q[2])) / 2.0f;
}

std::pair<std::int32_t, std::int32_t> PlaqueProjection::ChooseOutputSize(
    std::span<const Vec2, 4> q, float regionAspect, int minW, int maxW, float scale, int maxH)
{
    const float top = Vec2::Distance(q[0], q[1]);
    const float bottom = Vec2::Distance(q[3], q[2]);
    const float widest = std::max(top, bottom) * scale;
    std::int32_t W = RoundHalfEven(widest);
    if (W < minW) {
        W = minW;
    } else if (W > maxW) {
        W = maxW;
    }
    const float aspect = regionAspect < 0.05f ? 0.05f : regionAspect;
    const float height = static_cast<float>(W) / aspect;
    std::int32_t H = RoundHalfEven(height);
    // Width shrinks with height to keep the aspect: W = 512 and H = 128 with maxH = 100 become 400
    // x 100.
    if (H > maxH) {
        const float width = static_cast<float>(maxH) * static_cast<float>(W) / static_cast<float>(H);
        W = RoundHalfEven(width);
        H = maxH;
    }
    // This floor comes last, so it overrides maxW and maxH when they are below 32.
    return { std::max(W, 32), std::max(H, 32) };
}

void PlaqueProjection::WarpGray(std::span<const std::uint8_t> src, int srcW, int srcH, int rowStride, int pixelStride,
    const Homography& H, std::span<std::uint8_t> dst, int dstW, int dstH)
{
    if (dstW <= 0 || dstH <= 0) {
        return;
    }
    if (srcW < 1 || srcH < 1 || rowStride < 1 || pixelStride < 1) {
        throw std::invalid_argument("WarpGray: the source plane has no pixels or a stride below 1");
    }
    // Index of the last pixel's byte; the final row needs no padding. For 4 x 3 pixels with
    // strides 8 and 1 it is 2 * 8 + 3 = 19, so 20 bytes suffice.
    const long long lastIndex = static_cast<long long>(srcH - 1) * rowStride + static_cast<long long>(srcW - 1) * pixelStride;
    if (static_cast<unsigned long long>(lastIndex) >= src.size()) {
        throw std::invalid_argument("WarpGray: the source plane is shorter than its size and strides");
    }
    if (static_cast<unsigned long long>(dstW) * static_cast<unsigned long long>(dstH) > dst.size()) {
        throw std::invalid_argument("WarpGray: the destination is shorter than dstW x dstH");
    }
    const WarpGrayKernels::Source source { src.data(), src.size(), srcW, srcH, rowStride, pixelStride };
    WarpGrayKernels::Avx2(source, H, dst.data(), dstW, dstH);
}

int PlaqueProjection::Clamp(int v, int max)
{
    // Both ends are inclusive; a negative v gives 0 whatever max is.
    if (v < 0) {
        return 0;
    }
    return v < max ? v : max;
}

} // namespace KelvarraAR
