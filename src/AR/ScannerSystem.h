#pragma once

#include "AR/ARState.h"
#include "AR/ISystem.h"
#include "AR/Story.h"
#include "AR/StoryEventArgs.h"
#include "OCR/DisplayMatrixConvention.h"
#include "OCR/ProjectionPath.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Mat4.h"
#include "Platform/Core/Quat.h"
#include "Platform/Core/Rect.h"
#include "Platform/Core/Routine.h"
#include "Platform/Core/RoutineHandle.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/Vec2.h"
#include "Platform/Core/Vec3.h"
#include "Platform/Core/WorkerTask.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform {
class ARCamera;
struct CameraIntrinsics;
struct LocalTime;
class IARCameraManager;
class IARTrackedImageManager;
class ReferenceImageLibrary;
class Texture2D;
class TrackedImage;
struct CameraFrameEventArgs;
struct TrackedImagesChangedEventArgs;
}

class TesseractDriver;
class TesseractNativeApi;

namespace KelvarraAR {

// Recognises a plaque: the AR mode of the state Scanning. While enabled, tracked images of the
// catalogue's stories become candidates; a scan routine captures them in turn, reads them on a
// worker, scores the text against every story and votes, and raises OnPlaqueFound once per scan.
// Main thread only, except the OCR job.
class ScannerSystem : public Platform::SceneObject, public ISystem {
public:
    // Handed to the OCR library unchanged as its page segmentation mode.
    enum class OcrPageSegMode : std::int32_t {
        Auto = 3,
        SingleBlock = 6,
        SparseText = 11,
    };

    // Reads the grey image (width x height bytes, rows top-down) with the library's page segmentation
    // mode; sets the text (none when nothing was read) and the mean confidence (-1 when none).
    // Called on a worker thread.
    using OcrRecognizer = std::function<bool(std::span<const std::uint8_t> gray, int width, int height, int pageSegMode,
        std::optional<std::string>& text, float& meanConfidence)>;

    // The settings a job reads, taken when it is made, so the worker shares nothing with the scanner.
    struct OcrJobSettings {
        bool AssumeLightText { true };
        bool AutoInvertPolarity { false };
        bool UseAdaptiveThreshold { false };
        OcrPageSegMode PageSegMode { OcrPageSegMode::SingleBlock };
    };

    // One capture handed to the worker. It owns its buffers until it has completed: the scanner
    // writes a buffer again only once no job holds it.
    class OcrJob {
    public:
        // The copied luma plane (the scanner's reused buffer).
        std::shared_ptr<std::vector<std::uint8_t>> Src;
        int SrcW { 0 };
        int SrcH { 0 };
        int RowStride { 0 };
        int PixelStride { 0 };
        // The plaque's corners TL, TR, BR, BL in CPU-image pixels.
        std::array<Platform::Vec2, 4> Quad {};
        // The upright grey image, at least OutW x OutH bytes (the scanner's reused buffer).
        std::shared_ptr<std::vector<std::uint8_t>> Dst;
        int OutW { 0 };
        int OutH { 0 };
        // The tracked image's reference name, set by the scan routine after the capture.
        std::optional<std::string> Label;
        OcrJobSettings Settings {};
        // None: the job reads nothing.
        std::shared_ptr<const OcrRecognizer> Recognizer;
    };

    struct OcrResult {
        bool Ok { false };
        // UTF-8 as the library gives it (not trusted to be valid); none when nothing was read.
        std::optional<std::string> Text;
        // Mean text confidence 0 to 100; -1 when the library gave none.
        float Confidence { -1.0f };
        std::int64_t WarpMs { 0 };
        std::int64_t OcrMs { 0 };
    };

    // A tracked image whose reference name is a story's identifying name.
    class Candidate {
    public:
        // Compared by identity.
        std::shared_ptr<Platform::TrackedImage> Image;
        std::shared_ptr<const KelvarraAR::Story> Story;
        // "added" or "updated": the tracking report that made it a candidate.
        std::string Source;
    };

    // One story's score for one OCR attempt. Nothing is clamped: Score can pass 100 and TokenF1 1.
    struct StoryScore {
        std::shared_ptr<const KelvarraAR::Story> Story;
        double Score { 0.0 };
        double TokenF1 { 0.0 };
        // The whole-string similarity, 0 to 1.
        double Whole { 0.0 };
        bool IsCandidate { false };
    };

    // The scanner's OCR driver calls the system's OCR module, or the library given (none: the module).
    ScannerSystem();
    explicit ScannerSystem(std::shared_ptr<TesseractNativeApi> ocrLibrary);
    ~ScannerSystem() override;

    // Settings (the scene may override them).

    // Real-time seconds of one scan; tested before each new pass, never while a job runs.
    float MaxScanSeconds { 3.0f };
    // OCR jobs started per scan, at most.
    int MaxOcrAttempts { 4 };
    // An attempt votes when the top score reaches this and leads the second by the margin.
    double MinimumTextSimilarity { 60.0 };
    double MinimumMarginToOverride { 15.0 };
    // Attempts with a shorter cleaned text, or a known mean confidence below this, are discarded.
    int MinimumOCRCharacterCount { 10 };
    float MinMeanConfidence { 40.0f };
    // Votes a winner needs when no tracked image reported it; a tracker candidate needs one.
    int OverrideVotesRequired { 2 };

    // The lowest edit-distance ratio at which two different tokens still count as similar.
    float TokenFuzzyThreshold { 0.7f };

    // Capture and OCR job.

    // Metres; the last source of the plaque's size.
    Platform::Vec2 FallbackPlaqueSize { 0.3f, 0.2f };
    // Not read by the capture (authoring range 0 to 0.3).
    float CropPaddingFraction { 0.05f };
    // Margin of the inside-the-frame check, pixels.
    float EdgeMarginPx { 4.0f };
    // Smallest average projected plaque width, pixels.
    float MinRegionWidthPx { 250.0f };
    // Start the camera configuration choice on the first frame.
    bool PreferHighResCpuImage { true };
    // Largest width x height a chosen camera configuration may have.
    int MaxCpuImagePixels { 2100000 };
    // Largest angle between the plaque's normal and the direction to the camera, degrees.
    float MaxViewAngleDeg { 65.0f };
    // Largest camera speed, metres per second, and turning speed, degrees per second.
    float MaxCameraSpeed { 0.25f };
    float MaxAngularSpeedDeg { 30.0f };
    // Limits of the rectified image's width, and its width per pixel of the longer horizontal edge.
    int MinOutputWidth { 400 };
    int MaxOutputWidth { 1200 };
    float OutputScale { 1.25f };
    // Plaque text lighter than its ground: always invert.
    bool AssumeLightText { true };
    // Without AssumeLightText: invert when the median level is dark.
    bool AutoInvertPolarity { false };
    // Binarise after the inversion.
    bool UseAdaptiveThreshold { false };
    OcrPageSegMode PageSegMode { OcrPageSegMode::SingleBlock };
    KelvarraAR::ProjectionPath ProjectionPath { KelvarraAR::ProjectionPath::Intrinsics };
    KelvarraAR::DisplayMatrixConvention DisplayMatrixConvention { KelvarraAR::DisplayMatrixConvention::Auto };
    // Flip the vertical image coordinate after the display matrix.
    bool FlipImageV { false };
    // Development builds only: the geometry dump and the debug images.
    bool SaveDebugImages { true };

    // Raised once per scan that ends with a story, from inside the scan routine; handlers may
    // disable and enable the scanner.
    Platform::Event<ScannerSystem&, const StoryEventArgs&> OnPlaqueFound;
    // Raised with the preview texture after each preview update; the scanner keeps owning it.
    Platform::Event<const std::shared_ptr<Platform::Texture2D>&> OnRectifiedPreview;

    // ISystem. Enable starts listening from a clean state; disable stops listening and any scan
    // (a job it started runs to its end and its result is dropped). Ticking does nothing: the
    // scan runs as a routine of its own.
    void EnableSystem() override;
    void DisableSystem() override;
    void TickSystem() override { }
    ARState State() const override { return ARState::Scanning; }

    // Restarts the image tracking with a fresh run-time copy of the source library.
    void Reset();

    // Scene references, wired with the scene. The camera's frames are followed from the next
    // enable on; the capture reads the camera at once.
    void SetCameraManager(std::shared_ptr<Platform::IARCameraManager> cameraManager);
    void SetImageManager(std::shared_ptr<Platform::IARTrackedImageManager> imageManager);
    // The authored library: one image per story, named after its identifying name.
    void SetSourceLibrary(std::shared_ptr<const Platform::ReferenceImageLibrary> library);
    // What the OCR jobs made from now on call to read text.
    void SetRecognizer(OcrRecognizer recognizer);

    // Runs the capture gates for one tracked image, main thread. True: `job` is ready for the worker
    // and `why` none. False: `job` none and `why` the reason. `job` is cleared first, so passing the
    // previous attempt's job lets its buffers be reused; buffers a job still holds are left to it.
    bool TryCaptureAttempt(const std::shared_ptr<Platform::TrackedImage>& image, std::optional<OcrJob>& job,
        std::optional<std::string>& why);
    // Warp, preprocessing and OCR of one job; any thread. Reads nothing but the job.
    static OcrResult RunOcrJob(const OcrJob& job);
    // Updates the camera speed estimates from the camera's pose; once per frame while scanning.
    void UpdateCameraMotion();
    // Keeps the display matrix of camera frames.
    void OnCameraFrame(const Platform::CameraFrameEventArgs& args);
    // Chooses the largest camera configuration within MaxCpuImagePixels. Start it on an owner that
    // keeps the scanner alive, or on the scanner itself.
    Platform::Routine SelectCpuImageConfiguration();

    // The region grown by `pad` of its size on every side, within 0..1; a degenerate one is the whole.
    static Platform::Rect PaddedRegion(Platform::Rect r, float pad);
    // Line breaks written as "\n", carriage returns dropped, cut to `max` UTF-16 units plus "...".
    static std::string Shorten(std::string_view text, int max);

    // Debug output, main thread, on a job that has completed.

    // The two PNG files of the job under "ocr_debug" in the persistent data folder.
    void WriteDebugImages(const OcrJob& job);
    // Updates the preview texture from the job and raises OnRectifiedPreview.
    void PublishPreview(const OcrJob& job);
    // PNG of a strided grey plane: every `down`-th pixel of every `down`-th row, the quad drawn when
    // given. Throws std::invalid_argument when the plane is shorter than its sizes say.
    static std::vector<std::uint8_t> EncodeGrayPng(std::span<const std::uint8_t> gray, int w, int h, int rowStride,
        int pixelStride, int down, const std::optional<std::array<Platform::Vec2, 4>>& quad);
    // One pixel of a packed RGB image, yTop counted from the top row; pixels outside are skipped.
    static void PutPixel(std::span<std::uint8_t> rgb, int w, int h, int x, int yTop, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    // A line two pixels thick.
    static void DrawLine(std::span<std::uint8_t> rgb, int w, int h, Platform::Vec2 a, Platform::Vec2 b, std::uint8_t r,
        std::uint8_t g, std::uint8_t bl);
    // An 11 x 11 square centred on c.
    static void DrawSquare(std::span<std::uint8_t> rgb, int w, int h, Platform::Vec2 c, std::uint8_t r, std::uint8_t g, std::uint8_t b);

private:
    friend class ScannerSystemTestAccess;

    // Starts the OCR setup and, when preferred, the camera configuration choice.
    void OnFirstFrame() override;
    void OnDestroyed() override;

    // Every 30th change report is summarised even without added or removed images.
    static constexpr int UpdateLogInterval = 30;

    void OnTesseractSetupComplete();
    void OnTrackedImagesChanged(const Platform::TrackedImagesChangedEventArgs& report);
    void AddCandidate(const std::shared_ptr<Platform::TrackedImage>& image, std::string_view source);
    Platform::Routine ScanRoutine();
    // One frame, then the camera motion update.
    Platform::Routine NextFrame();
    void InvokePlaqueFound(const std::shared_ptr<const KelvarraAR::Story>& story, std::string_view reason);
    // A job started by an earlier scan may still hold the capture buffers.
    bool IsOcrJobRunning() const;
    // What a gate failure counts under: the reason before any "(" and "=", trimmed.
    static std::string GateReasonKey(std::string_view reason);

    // The scanner's log line, at information or warning level.
    static void Diag(std::string_view message);
    static void DiagWarn(std::string_view message);
    // Fragments of the scanner's log lines.
    static std::string MemSnapshot(bool includeTextureCount);
    std::string Counters() const;
    std::string ManagerState() const;

    // The camera on the camera manager, looked up again whenever the cached one is gone.
    std::shared_ptr<Platform::ARCamera> ArCamera();
    // The multi-line "[OCR-GEOM]" log of one capture's projection.
    void LogGeometry(const Platform::TrackedImage& image, const Platform::ARCamera& camera,
        const Platform::CameraIntrinsics& intrinsics, Platform::Vec2 size, std::string_view sizeSource, bool rowVector) const;
    // "HHmmss_NNN_label": the label with every run of characters other than word characters and
    // hyphens made one "_", and cut so that the file names stay short.
    static std::string DebugFileStem(const Platform::LocalTime& time, int ocrCalls, const std::optional<std::string>& label);

    // Story scoring.

    // Distinct lower-case tokens (runs of letters and decimal digits) in order of first appearance.
    static std::vector<std::u16string> Tokenize(std::u16string_view text);
    // Rebuilds the token tables from the catalogue's identifying names and logs the weights.
    void BuildTokenWeights();
    // ln(N / max(1, document frequency)) + 1: rarer tokens weigh more.
    double TokenWeight(const std::u16string& token) const;
    // 1 for equal tokens; else the edit-distance ratio when both have 4 units or more and it reaches
    // TokenFuzzyThreshold; else 0.
    double TokenSimilarity(std::u16string_view a, std::u16string_view b) const;
    // Every story of the catalogue scored against the recognised text (UTF-8), highest first; equal
    // scores keep catalogue order. cleaned receives the text as it was scored.
    std::vector<StoryScore> ScoreAllStories(std::string_view rawText, std::u16string& cleaned) const;
    // The attempt's score table, one log entry of several lines.
    void LogScores(int attempt, const OcrJob& job, const OcrResult& r, std::u16string_view cleaned,
        const std::vector<StoryScore>& scores) const;

    // Scene references.
    std::shared_ptr<const Platform::ReferenceImageLibrary> _sourceLibrary;
    std::shared_ptr<Platform::IARTrackedImageManager> _imageManager;

    // Made at construction, never replaced.
    std::shared_ptr<TesseractDriver> _tesseractDriver;
    std::vector<Candidate> _candidates;

    // Life cycle, main thread only.
    bool _isListening { false };
    bool _plaqueResolved { false };
    Platform::RoutineHandle _scanRoutine;
    std::optional<std::string> _lastGateReason;
    // At most one of each, so that an unbalanced enable cannot leave a disabled scanner listening.
    Platform::EventSubscription _trackedImagesSubscription;
    Platform::EventSubscription _cameraFrameSubscription;
    // The latest OCR job; it outlives the scan that started it.
    Platform::WorkerTask<OcrResult> _ocrTask;

    // Counters for the log; never reset.
    int _enableCount { 0 };
    int _disableCount { 0 };
    int _changedEventCount { 0 };
    int _plaqueFoundCount { 0 };
    // Nothing changes these on this device.
    int _cpuAcquireFailures { 0 };
    int _texturesCreated { 0 };
    int _texturesDestroyed { 0 };

    // Capture state, main thread only.
    std::shared_ptr<Platform::IARCameraManager> _cameraManager;
    std::weak_ptr<Platform::ARCamera> _arCamera;
    Platform::Mat4 _displayMatrix {};
    bool _hasDisplayMatrix { false };
    std::array<Platform::Vec3, 4> _worldCorners {};
    // In the pixels of the intrinsics' resolution.
    std::array<Platform::Vec2, 4> _quad {};
    // Reused across captures while no job holds them; _rectBuffer only grows.
    std::shared_ptr<std::vector<std::uint8_t>> _yBuffer;
    std::shared_ptr<std::vector<std::uint8_t>> _rectBuffer;
    Platform::Vec3 _prevCamPos {};
    Platform::Quat _prevCamRot {};
    float _prevMotionTime { 0.0f };
    float _cameraSpeed { 0.0f };
    float _cameraAngularSpeed { 0.0f };
    bool _hasPrevMotion { false };
    bool _tesseractReady { false };
    int _cpuAcquired { 0 };
    int _cpuDisposed { 0 };
    // OCR jobs started; named in the debug files.
    int _ocrCalls { 0 };
    std::shared_ptr<const OcrRecognizer> _recognizer;
    // None until the first preview.
    std::shared_ptr<Platform::Texture2D> _previewTexture;

    // Token tables, rebuilt by BuildTokenWeights.
    std::unordered_map<std::u16string, int> _tokenDocFreq;
    // The tokens of _tokenDocFreq in the order they were first met.
    std::vector<std::u16string> _vocab;
    // N, the number of stories when the tables were built, at least 1.
    int _tokenStoryCount { 1 };
};

} // namespace KelvarraAR
