// Development aids: the geometry dump, the debug images and the rectified preview.
#include "AR/ScannerSystem.h"

#include "AR/UnicodeText.h"
#include "OCR/PlaqueProjection.h"
#include "Platform/AR/ARCamera.h"
#include "Platform/AR/CameraIntrinsics.h"
#include "Platform/AR/TrackedImage.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Media/PngCodec.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Services/BuildFlags.h"
#include "Platform/Services/FileSystem.h"
#include "Platform/Services/Folders.h"
#include "Platform/Services/Screen.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace KelvarraAR {

using Platform::Vec2;
using Platform::Vec3;

namespace {

// Truncation toward zero for pixel coordinates; NaN and huge values land far outside any image.
int TruncateToPixel(float value)
{
    // Written as a negated comparison because NaN fails every comparison and so lands here too.
    // Casting NaN or an out-of-range float to int would be undefined behaviour.
    if (!(value > -1.0e9f)) {
        return -1000000000;
    }
    if (value > 1.0e9f) {
        return 1000000000;
    }
    return static_cast<int>(value);
}

// A word character as regular expressions see it (letters, non-spacing marks, decimal digits,
// connector punctuation), judged per UTF-16 unit.
bool IsWordUnit(char16_t unit)
{
    // A character outside the BMP arrives as two surrogate units, whose category is not listed, so
    // both are refused.
    switch (u_charType(unit)) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    case U_NON_SPACING_MARK:
    case U_DECIMAL_DIGIT_NUMBER:
    case U_CONNECTOR_PUNCTUATION:
        return true;
    default:
        return false;
    }
}

// Every kept unit is a BMP character of at most three UTF-8 bytes, so the file names stay well
// under the file system's limit.
constexpr std::size_t MaxDebugLabelUnits = 64;

} // namespace

// Debug output.

void ScannerSystem::LogGeometry(const Platform::TrackedImage& image, const Platform::ARCamera& camera,
    const Platform::CameraIntrinsics& intrinsics, Vec2 size, std::string_view sizeSource, bool rowVector) const
{
    // The corners come from _worldCorners, so the capture must have filled them before this call,
    // as TryCaptureAttempt does.
    const Platform::Mat4& m = _displayMatrix;
    const Platform::Mat4& projection = camera.ProjectionMatrix;
    // Both paths afresh, whichever the capture used; corners a path did not reach stay 0.
    const PinholeMapping mapping = PlaqueProjection::BuildPinhole(intrinsics, _displayMatrix, rowVector, FlipImageV);
    std::array<Vec2, 4> pinhole {};
    PlaqueProjection::TryProjectPinhole(camera.WorldToCamera(), mapping, _worldCorners, pinhole);
    std::array<Vec2, 4> viaDisplay {};
    PlaqueProjection::TryProjectToImage([&camera](const Vec3& p) { return camera.WorldToViewportPoint(p); }, _displayMatrix,
        rowVector, FlipImageV, intrinsics.Width, intrinsics.Height, _worldCorners, viaDisplay);

    std::string dump;
    dump += Platform::Format("[OCR-GEOM] '{0}' size used {1:F3}x{2:F3} m from {3}\n", image.Reference.Name, size.x, size.y, sizeSource);
    dump += Platform::Format("  tracked image size {0:F3}x{1:F3} m, reference specifies size={2}, reference size {3:F3}x{4:F3} m\n",
        image.Size.x, image.Size.y, image.Reference.SizeSpecified, image.Reference.Size.x, image.Reference.Size.y);
    dump += Platform::Format("  cpu image {0}x{1}, screen {2}x{3}, orientation {4}\n", intrinsics.Width, intrinsics.Height,
        Platform::Screen::Width(), Platform::Screen::Height(), Platform::Screen::Orientation());
    dump += Platform::Format("  intrinsics f=({0:F0},{1:F0}) pp=({2:F0},{3:F0})\n", intrinsics.FocalLength.x, intrinsics.FocalLength.y,
        intrinsics.PrincipalPoint.x, intrinsics.PrincipalPoint.y);
    // Half the image size over the focal length is the tangent of half the field of view: 1920
    // pixels at a focal length of 1600 give 0.6. The inverse diagonal terms of the projection
    // matrix are the same measure for the rendered view, which makes the pairs comparable.
    dump += Platform::Format("  half-FOV tan: intrinsics=({0:F3},{1:F3}) camera projection=({2:F3},{3:F3})\n",
        static_cast<float>(intrinsics.Width) * 0.5f / intrinsics.FocalLength.x,
        static_cast<float>(intrinsics.Height) * 0.5f / intrinsics.FocalLength.y, 1.0f / projection.m00, 1.0f / projection.m11);
    // Just the upper left 3x3 part is printed. The convention shown is the one this capture used,
    // whether set or detected.
    dump += Platform::Format("  displayMatrix r0=({0:F3},{1:F3},{2:F3}) r1=({3:F3},{4:F3},{5:F3}) r2=({6:F3},{7:F3},{8:F3}) "
                             "convention={9}-vector flipV={10}\n",
        m.m00, m.m01, m.m02, m.m10, m.m11, m.m12, m.m20, m.m21, m.m22, rowVector ? "row" : "column", FlipImageV);
    dump += Platform::Format("  projection used: {0}; pinhole axes: screenRight->{1} screenUp->{2}\n", ProjectionPath,
        mapping.screenRight.ToString(), mapping.screenUp.ToString());
    // The names follow the index order of _worldCorners, which both projected quads share.
    constexpr const char* cornerNames[] = { "TL", "TR", "BR", "BL" };
    for (std::size_t k = 0; k < 4; ++k) {
        // The z of a viewport point is its distance in front of the camera, hence the depth in
        // metres.
        const Vec3 viewport = camera.WorldToViewportPoint(_worldCorners[k]);
        dump += Platform::Format(
            "  {0}: viewport=({1:F3},{2:F3}) depth={3:F2}m | pinhole px=({4:F0},{5:F0}) | displayMatrix px=({6:F0},{7:F0})\n",
            cornerNames[k], viewport.x, viewport.y, viewport.z, pinhole[k].x, pinhole[k].y, viaDisplay[k].x, viaDisplay[k].y);
    }
    Platform::Log::Info(dump);
}

std::string ScannerSystem::DebugFileStem(const Platform::LocalTime& time, int ocrCalls, const std::optional<std::string>& label)
{
    std::u16string safe;
    bool inRun = false;
    // A missing label becomes "plaque"; one that is present but empty stays empty.
    for (const char16_t unit : UnicodeText::FromUtf8(label.value_or("plaque"))) {
        if (IsWordUnit(unit) || unit == u'-') {
            safe.push_back(unit);
            inRun = false;
        } else if (!inRun) {
            // A run of other characters becomes a single underscore, so "Old Mill / No. 3" gives
            // "Old_Mill_No_3". This also keeps path separators out of the file name.
            safe.push_back(u'_');
            inRun = true;
        }
    }
    if (safe.size() > MaxDebugLabelUnits) {
        // Cutting by units cannot split a character, since surrogates were replaced above. At
        // three bytes each, 64 units take up to 192 bytes.
        safe.resize(MaxDebugLabelUnits);
    }
    // The call number tells apart images saved within the same second: call 7 at 14:05:09 starts
    // with "140509_007_".
    return Platform::Format("{0:HHmmss}_{1:D3}_{2}", time, ocrCalls, UnicodeText::ToUtf8(safe));
}

void ScannerSystem::WriteDebugImages(const OcrJob& job)
{
    // Saving is an aid to development, so a full disk or a failed encoding ends in a warning and
    // the scan goes on.
    try {
        // The job shares its buffers with the worker's copy, so this must run after the task has
        // completed, as in ScanRoutine.
        if (!job.Src || !job.Dst) {
            throw std::invalid_argument("the OCR job has no image buffers");
        }
        const std::filesystem::path folder = Platform::Folders::PersistentDataPath() / "ocr_debug";
        Platform::FileSystem::CreateDirectory(folder);
        const std::string stem = DebugFileStem(Platform::LocalTime::Now(), _ocrCalls, job.Label);
        const std::filesystem::path rectifiedPath = folder / (stem + "_rectified.png");
        const std::filesystem::path framePath = folder / (stem + "_frame.png");
        // The rectified image has no gaps between rows or pixels, so its row stride is its width.
        // It shows the pixels after contrast, inversion and threshold, as the recognizer received
        // them.
        Platform::FileSystem::WriteAllBytes(rectifiedPath, EncodeGrayPng(*job.Dst, job.OutW, job.OutH, job.OutW, 1, 1, std::nullopt));
        // The frame keeps the strides of the camera plane and is written at half size with the
        // quad outlined: 1920x1080 becomes 960x540.
        Platform::FileSystem::WriteAllBytes(
            framePath, EncodeGrayPng(*job.Src, job.SrcW, job.SrcH, job.RowStride, job.PixelStride, 2, job.Quad));
        std::string message = "[OCR-DEBUG] saved:\n";
        message += "  " + rectifiedPath.string() + "\n";
        message += "  " + framePath.string() + "\n";
        message += "  pull with: adb pull \"" + folder.string() + "\" .   (Android/data/";
        message += Platform::BuildFlags::ApplicationIdentifier();
        message += "/files/ocr_debug)";
        Platform::Log::Info(message);
    } catch (const std::exception& error) {
        Platform::Log::Warning(std::string("[OCR-DEBUG] failed to save debug images: ") + error.what());
    }
}

std::vector<std::uint8_t> ScannerSystem::EncodeGrayPng(std::span<const std::uint8_t> gray, int w, int h, int rowStride,
    int pixelStride, int down, const std::optional<std::array<Vec2, 4>>& quad)
{
    if (down < 1 || w < 0 || h < 0 || rowStride < 0 || pixelStride < 0) {
        throw std::invalid_argument("EncodeGrayPng: negative size or stride, or a step below 1");
    }
    // The division drops an incomplete last step: a height of 1081 with a step of 2 gives 540
    // rows.
    const int outW = w / down;
    const int outH = h / down;
    if (outW > 0 && outH > 0) {
        // The bound is the last pixel sampled, not rows times stride, because a plane may end
        // without padding after its last row. For 640x480 with step 2, row stride 640 and pixel
        // stride 1 it is 478 * 640 + 638 = 306558.
        const long long last = static_cast<long long>((outH - 1) * down) * rowStride + static_cast<long long>((outW - 1) * down) * pixelStride;
        if (last >= static_cast<long long>(gray.size())) {
            throw std::invalid_argument("EncodeGrayPng: the plane is shorter than its size and strides");
        }
    }
    const std::shared_ptr<Platform::Texture2D> texture = Platform::Texture2D::Create(outW, outH, Platform::TextureFormat::RGB24);
    const std::span<std::uint8_t> rgb = texture->Pixels();
    // The output index runs on across rows, since the RGB pixels are stored without row padding.
    std::size_t o = 0;
    for (int y = 0; y < outH; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(down) * static_cast<std::size_t>(rowStride);
        for (int x = 0; x < outW; ++x) {
            // Takes one source pixel per step without averaging and repeats its grey value in all
            // three channels.
            const std::uint8_t v = gray[row + static_cast<std::size_t>(x) * static_cast<std::size_t>(down) * static_cast<std::size_t>(pixelStride)];
            rgb[o++] = v;
            rgb[o++] = v;
            rgb[o++] = v;
        }
    }
    // The quad is in full-size pixels and has to shrink with the image. The modulo joins the last
    // corner to the first.
    if (quad) {
        const float scale = static_cast<float>(down);
        for (std::size_t k = 0; k < 4; ++k) {
            DrawLine(rgb, outW, outH, (*quad)[k] / scale, (*quad)[(k + 1) % 4] / scale, 255, 0, 0);
        }
        // Corner 0 is marked green and corner 1 yellow, so a rotated or mirrored quad can be
        // recognized in the picture. They are drawn after the red outline to stay on top of it.
        DrawSquare(rgb, outW, outH, (*quad)[0] / scale, 0, 255, 0);
        DrawSquare(rgb, outW, outH, (*quad)[1] / scale, 255, 255, 0);
    }
    // Written while the frame waits: speed over size.
    std::vector<std::uint8_t> png = Platform::PngCodec::Encode(rgb, outW, outH, 3, Platform::PngCodec::Compression::Fast);
    // An empty result is treated as failure and thrown, so that WriteDebugImages logs it instead
    // of writing an empty file.
    if (png.empty()) {
        throw std::runtime_error(Platform::Format("EncodeGrayPng: PNG encoding of a {0}x{1} image failed", outW, outH));
    }
    return png;
}

void ScannerSystem::PutPixel(std::span<std::uint8_t> rgb, int w, int h, int x, int yTop, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // Clipping here lets the drawing methods pass coordinates outside the image, including the
    // extreme values of TruncateToPixel.
    if (x < 0 || x >= w || yTop < 0 || yTop >= h) {
        return;
    }
    const std::size_t i = (static_cast<std::size_t>(yTop) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
    // Guards against a span shorter than w * h * 3 bytes.
    if (i + 2 >= rgb.size()) {
        return;
    }
    rgb[i] = r;
    rgb[i + 1] = g;
    rgb[i + 2] = b;
}

void ScannerSystem::DrawLine(std::span<std::uint8_t> rgb, int w, int h, Vec2 a, Vec2 b, std::uint8_t r, std::uint8_t g, std::uint8_t bl)
{
    const Vec2 d = b - a;
    // One step per pixel along the longer axis leaves no gaps: from (0,0) to (10,4) there are 10
    // steps, and step 5 falls on (5,2).
    int n = TruncateToPixel(std::max(std::fabs(d.x), std::fabs(d.y)));
    // Short lines, and lengths that are not a number, get one step; this keeps the division by n
    // defined and draws both ends.
    if (n < 2) {
        n = 1;
    }
    for (int i = 0; i <= n; ++i) {
        const float t = std::clamp(static_cast<float>(i) / static_cast<float>(n), 0.0f, 1.0f);
        const int x = TruncateToPixel(a.x + d.x * t);
        const int y = TruncateToPixel(a.y + d.y * t);
        // Four pixels per step make the line two pixels thick. The coordinates are limited to a
        // billion either way, so adding 1 cannot overflow.
        PutPixel(rgb, w, h, x, y, r, g, bl);
        PutPixel(rgb, w, h, x, y + 1, r, g, bl);
        PutPixel(rgb, w, h, x + 1, y, r, g, bl);
        PutPixel(rgb, w, h, x + 1, y + 1, r, g, bl);
    }
}

void ScannerSystem::DrawSquare(std::span<std::uint8_t> rgb, int w, int h, Vec2 c, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    const int X = TruncateToPixel(c.x);
    const int Y = TruncateToPixel(c.y);
    // Covers 11x11 pixels centred on the point; parts beyond the edge are dropped by PutPixel.
    for (int i = -5; i <= 5; ++i) {
        for (int j = -5; j <= 5; ++j) {
            PutPixel(rgb, w, h, X + i, Y + j, r, g, b);
        }
    }
}

void ScannerSystem::PublishPreview(const OcrJob& job)
{
    // Negative sizes are raised to 0 before the cast, which would otherwise turn them into huge
    // counts. The check below then rejects them.
    const std::size_t count = static_cast<std::size_t>(std::max(0, job.OutW)) * static_cast<std::size_t>(std::max(0, job.OutH));
    if (!job.Dst || job.OutW < 1 || job.OutH < 1 || job.Dst->size() < count) {
        throw std::invalid_argument("PublishPreview: the job has no output image of its size");
    }
    // The texture is replaced when the output size changes; otherwise its pixels are overwritten,
    // so a listener that keeps it sees the next preview appear in it.
    if (!_previewTexture || _previewTexture->Width() != job.OutW || _previewTexture->Height() != job.OutH) {
        _previewTexture = Platform::Texture2D::Create(job.OutW, job.OutH, Platform::TextureFormat::R8);
    }
    // Copies by count because the output buffer may be longer than this image.
    std::copy_n(job.Dst->begin(), count, _previewTexture->Pixels().begin());
    OnRectifiedPreview.Raise(_previewTexture);
}

} // namespace KelvarraAR
