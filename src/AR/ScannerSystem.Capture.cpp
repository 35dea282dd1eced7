// The capture gates, the OCR job, the camera motion estimate and the camera configuration choice.
#include "AR/ScannerSystem.h"

#include "AR/UnicodeText.h"
#include "OCR/OcrPreprocess.h"
#include "OCR/PlaqueProjection.h"
#include "Platform/AR/ARCamera.h"
#include "Platform/AR/CameraFrameEventArgs.h"
#include "Platform/AR/CpuImage.h"
#include "Platform/AR/IARCameraManager.h"
#include "Platform/AR/TrackedImage.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/NextFrame.h"
#include "Platform/Core/Stopwatch.h"
#include "Platform/Core/Time.h"
#include "Platform/Services/BuildFlags.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace KelvarraAR {

using Platform::Vec2;
using Platform::Vec3;

namespace {

// A buffer is the scanner's to write again only once no job holds it.
bool IsUnshared(const std::shared_ptr<std::vector<std::uint8_t>>& buffer)
{
    // A count of one means that the scanner's own pointer is the sole owner; a job's copy on the
    // worker would add a second. Null is refused as well, which sends the caller to its allocation
    // branch.
    if (!buffer || buffer.use_count() != 1) {
        return false;
    }
    // Pairs with the release of the job's last reference: its reads and writes come before ours.
    std::atomic_thread_fence(std::memory_order_acquire);
    return true;
}

} // namespace

// Capture and OCR job.

void ScannerSystem::SetCameraManager(std::shared_ptr<Platform::IARCameraManager> cameraManager)
{
    _cameraManager = std::move(cameraManager);
    // The cached camera came from the former manager; without this reset ArCamera() would go on
    // returning it for as long as it lives.
    _arCamera.reset();
}

void ScannerSystem::SetRecognizer(OcrRecognizer recognizer)
{
    // An empty function is stored as null. Jobs share ownership of the recognizer, so replacing it
    // here leaves a running job with the one it was captured with.
    _recognizer = recognizer ? std::make_shared<const OcrRecognizer>(std::move(recognizer)) : nullptr;
}

std::shared_ptr<Platform::ARCamera> ScannerSystem::ArCamera()
{
    // The cache is a weak reference and does not keep the camera alive; once it has expired, the
    // manager is asked again. Without a manager the result is null, so callers must test it.
    auto camera = _arCamera.lock();
    if (!camera && _cameraManager) {
        camera = _cameraManager->Camera();
        _arCamera = camera;
    }
    return camera;
}

bool ScannerSystem::TryCaptureAttempt(const std::shared_ptr<Platform::TrackedImage>& image, std::optional<OcrJob>& job,
    std::optional<std::string>& why)
{
    // Dropping the previous job first releases its references to the image buffers. If it kept
    // them, IsUnshared would refuse both buffers below and they would be allocated afresh.
    job.reset();
    why.reset();
    const auto fail = [&why](std::string reason) {
        why = std::move(reason);
        return false;
    };

    // The gates go from plain state checks through geometry to the camera image, so that most
    // rejections come before an image is acquired. ScanRoutine counts the reasons by their text
    // before a '(' or '=', so the wording also forms the keys of its statistics.
    if (!_tesseractReady) {
        return fail("Tesseract not ready");
    }
    if (!image || !image->Exists()) {
        return fail("tracked image destroyed");
    }
    if (image->TrackingState != Platform::TrackingState::Tracking) {
        return fail(Platform::Format("trackingState={0}", image->TrackingState));
    }
    if (!_hasDisplayMatrix) {
        return fail("no displayMatrix yet");
    }
    // UpdateCameraMotion supplies both figures, once per frame of the scan. Exceeding either limit
    // rejects the attempt; a value equal to its limit passes.
    if (_cameraSpeed > MaxCameraSpeed || _cameraAngularSpeed > MaxAngularSpeedDeg) {
        return fail(Platform::Format("camera moving (speed={0:F2}m/s ang={1:F0}deg/s)", _cameraSpeed, _cameraAngularSpeed));
    }
    const std::shared_ptr<Platform::ARCamera> camera = ArCamera();
    if (!camera) {
        return fail("no AR camera");
    }
    Platform::CameraIntrinsics intrinsics;
    if (!_cameraManager->TryGetIntrinsics(intrinsics)) {
        return fail("no camera intrinsics");
    }
    // Both values divide the scale factors further down, so zero has to stop here.
    if (intrinsics.Width < 1 || intrinsics.Height < 1) {
        return fail("intrinsics resolution invalid");
    }
    Vec2 size;
    std::string_view sizeSource;
    if (!PlaqueProjection::TryGetPlaqueSize(image->Reference.Size, image->Reference.SizeSpecified, image->Size, Vec2::Zero(),
            FallbackPlaqueSize, size, sizeSource)) {
        return fail("no plaque size available");
    }
    // The angle lies between the plaque's up axis and the direction to the camera, so 0 is a
    // frontal view. A camera 1 m out along the axis and 1 m to the side gives 45 degrees.
    const float viewAngle = Vec3::Angle(image->Pose.Up(), camera->Pose.Position - image->Pose.Position);
    if (viewAngle > MaxViewAngleDeg) {
        return fail(Platform::Format("view angle {0:F0} > {1:F0}", viewAngle, MaxViewAngleDeg));
    }

    // The unit rectangle selects the whole plaque. The corners go into a member because
    // LogGeometry projects the same ones again.
    PlaqueProjection::GetWorldCorners(image->Pose.LocalToWorld(), size, Platform::Rect(0.0f, 0.0f, 1.0f, 1.0f), _worldCorners);
    const bool rowVector = DisplayMatrixConvention == KelvarraAR::DisplayMatrixConvention::Auto
        ? PlaqueProjection::DetectRowVector(_displayMatrix)
        : DisplayMatrixConvention == KelvarraAR::DisplayMatrixConvention::RowVector;
    bool projected = false;
    // Either path fills _quad in pixels of the intrinsics resolution: one through the pinhole
    // mapping, the other through the camera's viewport and the display matrix.
    if (ProjectionPath == KelvarraAR::ProjectionPath::Intrinsics) {
        const PinholeMapping mapping = PlaqueProjection::BuildPinhole(intrinsics, _displayMatrix, rowVector, FlipImageV);
        projected = PlaqueProjection::TryProjectPinhole(camera->WorldToCamera(), mapping, _worldCorners, _quad);
    } else {
        const Platform::ARCamera* viewCamera = camera.get();
        projected = PlaqueProjection::TryProjectToImage([viewCamera](const Vec3& p) { return viewCamera->WorldToViewportPoint(p); },
            _displayMatrix, rowVector, FlipImageV, intrinsics.Width, intrinsics.Height, _worldCorners, _quad);
    }
    if (!projected) {
        return fail("a corner is behind the camera");
    }
    // A wrong flip or matrix convention shows up here; text rectified from a mirrored quad would
    // come out reversed.
    if (!PlaqueProjection::HasExpectedWinding(_quad)) {
        return fail("projected quad is mirrored or non-convex (try toggling FlipImageV / DisplayMatrixConvention)");
    }
    if (!PlaqueProjection::IsInside(_quad, intrinsics.Width, intrinsics.Height, EdgeMarginPx)) {
        return fail("quad not fully inside frame");
    }
    // Dumped before the width gate, so that a region rejected as too small still leaves its
    // geometry in the log.
    if (SaveDebugImages && Platform::BuildFlags::IsDevelopment()) {
        LogGeometry(*image, *camera, intrinsics, size, sizeSource, rowVector);
    }
    const float widthPx = PlaqueProjection::AverageWidthPx(_quad);
    if (widthPx < MinRegionWidthPx) {
        return fail(Platform::Format("region too small ({0:F0}px < {1}px)", widthPx, MinRegionWidthPx));
    }

    Platform::CpuImage cpuImage;
    if (!_cameraManager->TryAcquireLatestCpuImage(cpuImage)) {
        return fail("TryAcquireLatestCpuImage failed");
    }
    // Counted on success alone, so that this counter and _cpuDisposed agree again once the image
    // has been given back.
    ++_cpuAcquired;
    // Released before the attempt returns, whatever happens from here on.
    struct ReleaseOnExit {
        // The guard holds references; cpuImage is declared before it and is therefore destroyed
        // after it.
        Platform::CpuImage& Image;
        int& Disposed;
        ~ReleaseOnExit()
        {
            Image.Dispose();
            ++Disposed;
        }
    } release { cpuImage, _cpuDisposed };

    if (cpuImage.PlaneCount() < 1) {
        return fail("cpu image has no planes");
    }
    const Platform::CameraImageBuffer::Plane& luma = cpuImage.Plane(0);
    // The pixels are copied because the image is released on return while the job reads them
    // later. The buffer is reused when its size matches and no job holds it; otherwise a new one
    // replaces it and the old one lives on with its job.
    if (!_yBuffer || _yBuffer->size() != luma.Data.size() || !IsUnshared(_yBuffer)) {
        _yBuffer = std::make_shared<std::vector<std::uint8_t>>(luma.Data.begin(), luma.Data.end());
    } else {
        std::copy(luma.Data.begin(), luma.Data.end(), _yBuffer->begin());
    }

    OcrJob next;
    next.Src = _yBuffer;
    next.SrcW = cpuImage.Width();
    next.SrcH = cpuImage.Height();
    next.RowStride = luma.RowStride;
    next.PixelStride = luma.PixelStride;
    // The quad is in intrinsics pixels, but the CPU image may have another resolution. With
    // intrinsics 1920 wide and an image 640 wide, sx is 1/3 and x = 960 becomes 320.
    const float sx = static_cast<float>(next.SrcW) / static_cast<float>(intrinsics.Width);
    const float sy = static_cast<float>(next.SrcH) / static_cast<float>(intrinsics.Height);
    for (std::size_t k = 0; k < 4; ++k) {
        next.Quad[k] = Vec2(_quad[k].x * sx, _quad[k].y * sy);
    }
    // The scaled quad goes in rather than _quad, so the output size follows the pixels really
    // present in the CPU image. The aspect ratio comes from the plaque's metric size.
    std::tie(next.OutW, next.OutH)
        = PlaqueProjection::ChooseOutputSize(next.Quad, size.x / size.y, MinOutputWidth, MaxOutputWidth, OutputScale, 1200);
    const std::size_t outputBytes = static_cast<std::size_t>(next.OutW) * static_cast<std::size_t>(next.OutH);
    // This buffer grows but does not shrink, so it can be longer than the output. After an 800x300
    // capture (240000 bytes), a 400x200 one uses the first 80000; readers must go by OutW and
    // OutH, not by its size.
    if (!_rectBuffer || _rectBuffer->size() < outputBytes || !IsUnshared(_rectBuffer)) {
        _rectBuffer = std::make_shared<std::vector<std::uint8_t>>(std::max(outputBytes, _rectBuffer ? _rectBuffer->size() : 0));
    }
    next.Dst = _rectBuffer;
    // The settings are copied, so changing them during a scan affects later captures and not a
    // running job.
    next.Settings = OcrJobSettings { AssumeLightText, AutoInvertPolarity, UseAdaptiveThreshold, PageSegMode };
    next.Recognizer = _recognizer;

    Diag(Platform::Format("attempt captured: size={0} ({1}) viewAngle={2:F0} rowVector={3} widthPx={4:F0} out={5}x{6}",
        size.ToString(), sizeSource, viewAngle, rowVector, widthPx, next.OutW, next.OutH));
    // The job is handed over as the last step, so a failed attempt leaves it empty.
    job = std::move(next);
    return true;
}

ScannerSystem::OcrResult ScannerSystem::RunOcrJob(const OcrJob& job)
{
    // Runs on a worker thread, so it must take everything from the job and touch no scanner
    // member.
    OcrResult result;
    Platform::Stopwatch stopwatch = Platform::Stopwatch::StartNew();
    PlaqueProjection::Homography H;
    // A quad without a homography yields the untouched default result: the task completes instead
    // of faulting. The exceptions below make it fault, which ScanRoutine logs.
    if (!PlaqueProjection::Homography::TrySquareToQuad(job.Quad[0], job.Quad[1], job.Quad[2], job.Quad[3], H)) {
        return result;
    }
    if (!job.Src || !job.Dst) {
        throw std::invalid_argument("the OCR job has no image buffers");
    }
    // The product is formed in 64 bits because n below is an int: 50000x50000 is 2.5 billion,
    // above INT_MAX.
    if (job.OutW < 1 || job.OutH < 1 || static_cast<long long>(job.OutW) * job.OutH > INT_MAX) {
        throw std::invalid_argument("the OCR job's output size is empty or too large");
    }
    std::vector<std::uint8_t>& dst = *job.Dst;
    // The warp also removes the strides: its output rows are OutW bytes long without gaps, as the
    // steps below and the debug images expect.
    PlaqueProjection::WarpGray(*job.Src, job.SrcW, job.SrcH, job.RowStride, job.PixelStride, H, dst, job.OutW, job.OutH);
    const int n = job.OutW * job.OutH;
    // The steps work in place on the first n bytes and their order matters: the polarity test and
    // the threshold judge the stretched grey levels.
    OcrPreprocess::StretchContrast(dst, n, 0.02f, 0.98f);
    // AssumeLightText inverts without measuring and takes precedence; the automatic setting
    // inverts when the image is found to be light on dark.
    if (job.Settings.AssumeLightText) {
        OcrPreprocess::Invert(dst, n);
    } else if (job.Settings.AutoInvertPolarity && OcrPreprocess::IsLightOnDark(dst, n)) {
        OcrPreprocess::Invert(dst, n);
    }
    if (job.Settings.UseAdaptiveThreshold) {
        // The size argument is a sixth of the height but at least 15: a height of 300 gives 50, a
        // height of 60 gives 15 instead of 10.
        OcrPreprocess::AdaptiveThreshold(dst, job.OutW, job.OutH, std::max(15, job.OutH / 6), 0.15f);
    }
    result.WarpMs = stopwatch.ElapsedMilliseconds();
    stopwatch.Restart();
    // Both the pointer and the function in it may be empty; the result then keeps its defaults for
    // text and confidence.
    if (job.Recognizer && *job.Recognizer) {
        result.Ok = (*job.Recognizer)(std::span<const std::uint8_t>(dst).first(static_cast<std::size_t>(n)), job.OutW, job.OutH,
            static_cast<int>(job.Settings.PageSegMode), result.Text, result.Confidence);
    }
    result.OcrMs = stopwatch.ElapsedMilliseconds();
    return result;
}

void ScannerSystem::UpdateCameraMotion()
{
    const std::shared_ptr<Platform::ARCamera> camera = ArCamera();
    if (!camera) {
        return;
    }
    const float t = Platform::Time::UnscaledTime();
    const Vec3 p = camera->Pose.Position;
    const Platform::Quat q = camera->Pose.Rotation;
    // A speed needs two samples, so the first call after ScanRoutine clears the flag just stores
    // the pose.
    if (_hasPrevMotion) {
        const float dt = t - _prevMotionTime;
        // A time step near zero would inflate the quotient, so the previous speeds stand.
        if (dt > 0.0001f) {
            _cameraSpeed = Vec3::Distance(p, _prevCamPos) / dt;
            // q and -q are the same rotation, hence the absolute value. The cap at 1 keeps a
            // rounding excess from turning acos into NaN.
            const float d = std::min(std::fabs(Platform::Quat::Dot(q, _prevCamRot)), 1.0f);
            // The angle is twice the arc cosine, converted to degrees. Turns below about 0.16
            // degrees count as none. A turn of 2 degrees within 0.02 s gives 100 degrees per
            // second.
            const float turn = d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * 57.29578f;
            _cameraAngularSpeed = turn / dt;
        }
    }
    _prevCamPos = p;
    _prevCamRot = q;
    _prevMotionTime = t;
    _hasPrevMotion = true;
}

void ScannerSystem::OnCameraFrame(const Platform::CameraFrameEventArgs& args)
{
    // A frame without a matrix keeps the last one received. The flag opens the display matrix gate
    // in TryCaptureAttempt.
    if (args.DisplayMatrix) {
        _displayMatrix = *args.DisplayMatrix;
        _hasDisplayMatrix = true;
    }
}

Platform::Routine ScannerSystem::SelectCpuImageConfiguration()
{
    const double deadline = Platform::Time::RealtimeSinceStartup() + 10.0;
    const auto running = [this] { return _cameraManager && _cameraManager->HasSubsystem() && _cameraManager->IsSubsystemRunning(); };
    // The subsystem may start later than this routine, so it is polled once per frame for up to
    // ten seconds of real time.
    while (!running() && Platform::Time::RealtimeSinceStartup() < deadline) {
        co_await Platform::NextFrame {};
    }
    // A subsystem that exists but is still not running at the deadline is queried all the same.
    if (!_cameraManager || !_cameraManager->HasSubsystem()) {
        Platform::Log::Warning("[Scanner] Camera subsystem not available; keeping the default CPU image resolution.");
        co_return;
    }
    const std::optional<std::vector<Platform::CameraConfiguration>> configurations = _cameraManager->TryGetConfigurations();
    if (!configurations || configurations->empty()) {
        Platform::Log::Warning("[Scanner] No camera configurations reported; keeping the default CPU image resolution.");
        co_return;
    }
    std::string listed;
    std::optional<Platform::CameraConfiguration> best;
    long long bestPixels = 0;
    for (const Platform::CameraConfiguration& configuration : *configurations) {
        listed += Platform::Format("{0}x{1} ", configuration.Width, configuration.Height);
        const long long pixels = static_cast<long long>(configuration.Width) * configuration.Height;
        // Oversized configurations are skipped as choices but stay in the logged list. With a
        // limit of 2100000 pixels, 1920x1080 (2073600) beats 1280x720 (921600) and 3840x2160 is
        // passed over.
        if (pixels > MaxCpuImagePixels) {
            continue;
        }
        if (!best || pixels > bestPixels) {
            best = configuration;
            bestPixels = pixels;
        }
    }
    const std::optional<Platform::CameraConfiguration> current = _cameraManager->CurrentConfiguration();
    std::string line = Platform::Format("[Scanner] Camera configurations: {0}| current: ", listed);
    line += current ? Platform::Format("{0}x{1}", current->Width, current->Height) : std::string("none");
    Platform::Log::Info(line);
    if (!best) {
        co_return;
    }
    // The change goes upward only: a current configuration with as many pixels or more stays, even
    // one above the limit.
    if (current && static_cast<long long>(current->Width) * current->Height >= bestPixels) {
        co_return;
    }
    std::string error;
    if (!_cameraManager->TrySetCurrentConfiguration(*best, error)) {
        Platform::Log::Warning("[Scanner] Could not set camera configuration: " + error);
        co_return;
    }
    Platform::Log::Info(Platform::Format("[Scanner] CPU image configuration set to {0}x{1}", best->Width, best->Height));
}

Platform::Rect ScannerSystem::PaddedRegion(Platform::Rect r, float pad)
{
    // A region with next to no width or height is taken as unset and replaced by the full unit
    // square.
    if (r.width <= 0.01f || r.height <= 0.01f) {
        r = Platform::Rect(0.0f, 0.0f, 1.0f, 1.0f);
    }
    // The padding is a share of the region's own size, added on both sides and clipped to the unit
    // square. With x 0.1, width 0.4 and pad 0.5 the range becomes 0 to 0.7.
    const float xMin = std::max(0.0f, r.x - r.width * pad);
    const float xMax = std::min(1.0f, r.x + r.width + r.width * pad);
    const float yMin = std::max(0.0f, r.y - r.height * pad);
    const float yMax = std::min(1.0f, r.y + r.height + r.height * pad);
    return Platform::Rect(xMin, yMin, xMax - xMin, yMax - yMin);
}

std::string ScannerSystem::Shorten(std::string_view text, int max)
{
    std::u16string out;
    for (const char16_t unit : UnicodeText::FromUtf8(text)) {
        // Line breaks become a visible backslash and n, which keeps the text on one log line and
        // counts as two units towards the limit.
        if (unit == u'\n') {
            out += u"\\n";
        } else if (unit != u'\r') {
            out.push_back(unit);
        }
    }
    const std::size_t limit = static_cast<std::size_t>(std::max(0, max));
    if (out.size() > limit) {
        // The dots come on top of the limit: a max of 5 turns "abcdefgh" into "abcde...". A
        // negative max counts as 0.
        out.resize(limit);
        out += u"...";
    }
    return UnicodeText::ToUtf8(out);
}

} // namespace KelvarraAR
