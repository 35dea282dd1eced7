#pragma once

#include "OCR/PinholeMapping.h"
#include "Platform/AR/CameraIntrinsics.h"
#include "Platform/Core/Mat4.h"
#include "Platform/Core/Rect.h"
#include "Platform/Core/Vec2.h"
#include "Platform/Core/Vec3.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <utility>

namespace KelvarraAR {

// Geometry of a tracked plaque: its size, its corners in the world and in the camera image, the checks
// on the projected quad, the rectified image size, and the perspective warp that makes that image.
// Quads are TL, TR, BR, BL in image pixels (x right, y down). Everything is 32-bit float.
class PlaqueProjection {
public:
    // The map from the unit square to a quad: x = (a u + b v + c) / (g u + h v + 1), y likewise with
    // d, e, f. (0,0), (1,0), (1,1), (0,1) go to p0..p3. All zero after a failed construction.
    struct Homography {
        float a { 0.0f };
        float b { 0.0f };
        float c { 0.0f };
        float d { 0.0f };
        float e { 0.0f };
        float f { 0.0f };
        float g { 0.0f };
        float h { 0.0f };

        // False, with H all zero, when the quad is degenerate.
        static bool TrySquareToQuad(Platform::Vec2 p0, Platform::Vec2 p1, Platform::Vec2 p2, Platform::Vec2 p3, Homography& H);

        friend constexpr bool operator==(const Homography&, const Homography&) = default;
    };

    // A world point to the camera's viewport: x and y from 0 to 1 (y up), z the depth in metres.
    using ViewportProjection = std::function<Platform::Vec3(const Platform::Vec3&)>;

    PlaqueProjection() = delete;

    // The first valid size of: the story override, the reference image's size when it is marked as
    // specified, the tracked image's run-time estimate, the global fallback. None valid: (0, 0), "none".
    static bool TryGetPlaqueSize(Platform::Vec2 referenceSize, bool referenceSizeSpecified, Platform::Vec2 runtimeSize,
        Platform::Vec2 storyOverride, Platform::Vec2 globalFallback, Platform::Vec2& size, std::string_view& source);
    static bool IsValid(Platform::Vec2 s);

    // The plaque lies in the image's local XZ plane: +X its right, +Z its top, +Y its normal.
    static void GetWorldCorners(const Platform::Mat4& imageTransform, Platform::Vec2 sizeMeters, Platform::Rect region,
        std::span<Platform::Vec3, 4> outCorners);
    static Platform::Vec3 ToWorld(const Platform::Mat4& t, Platform::Vec2 size, float u, float v);

    static Platform::Vec2 ApplyDisplayMatrix(const Platform::Mat4& m, Platform::Vec2 uv, bool rowVector);
    static bool DetectRowVector(const Platform::Mat4& m);
    static bool CornersInside(const Platform::Mat4& m, bool rowVector);
    static PinholeMapping BuildPinhole(const Platform::CameraIntrinsics& intr, const Platform::Mat4& display, bool rowVector, bool flipV);
    static Platform::Vec2 Snap(Platform::Vec2 d);

    // Both stop with false at the first corner within 0.05 m of the camera; earlier corners stay written.
    static bool TryProjectPinhole(const Platform::Mat4& worldToCamera, const PinholeMapping& m,
        std::span<const Platform::Vec3, 4> world, std::span<Platform::Vec2, 4> outPixels);
    static bool TryProjectToImage(const ViewportProjection& worldToViewport, const Platform::Mat4& displayMatrix, bool rowVector,
        bool flipV, int imageW, int imageH, std::span<const Platform::Vec3, 4> world, std::span<Platform::Vec2, 4> outPixels);

    static bool HasExpectedWinding(std::span<const Platform::Vec2, 4> q);
    static bool IsInside(std::span<const Platform::Vec2, 4> q, int w, int h, float margin);
    static float AverageWidthPx(std::span<const Platform::Vec2, 4> q);
    // (width, height) of the rectified image.
    static std::pair<std::int32_t, std::int32_t> ChooseOutputSize(
        std::span<const Platform::Vec2, 4> q, float regionAspect, int minW, int maxW, float scale, int maxH);

    // Samples the luma plane through H into the packed dstW x dstH image, bilinear with the border
    // repeated. Throws std::invalid_argument when a buffer is smaller than its sizes say.
    static void WarpGray(std::span<const std::uint8_t> src, int srcW, int srcH, int rowStride, int pixelStride,
        const Homography& H, std::span<std::uint8_t> dst, int dstW, int dstH);
    static int Clamp(int v, int max);
};

} // namespace KelvarraAR
