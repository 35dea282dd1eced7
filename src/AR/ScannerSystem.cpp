// The scanner's life cycle, its tracker candidates and its diagnostic log.
#include "AR/ScannerSystem.h"

#include "AR/StoryManager.h"
#include "OCR/TesseractDriver.h"
#include "Platform/AR/ARSession.h"
#include "Platform/AR/CameraFrameEventArgs.h"
#include "Platform/AR/IARCameraManager.h"
#include "Platform/AR/IARTrackedImageManager.h"
#include "Platform/AR/ReferenceImageLibrary.h"
#include "Platform/AR/TrackedImage.h"
#include "Platform/AR/TrackedImagesChangedEventArgs.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Services/MemoryStatistics.h"

#include <algorithm>

namespace KelvarraAR {

namespace {

// Runs the scanner's listening state: it gathers tracked images that belong to a story as
// candidates and launches a scan routine over them. EnableSystem() discards what an earlier scan
// left, restarts the tracking through Reset() and rebuilds the token weights before it subscribes
// to the change reports. OnTrackedImagesChanged() then feeds AddCandidate() and starts a routine
// when none is running, until _plaqueResolved is set. DisableSystem() ends the subscriptions and
// the routine and empties the candidates. The OCR setup runs apart from this, from the first
// frame, and the remaining helpers build the log lines.
float Mebibytes(std::uint64_t bytes) { return static_cast<float>(bytes) / 1048576.0f; }

// How the summary and the double-subscription warning name the image tracking's change report.
constexpr std::string_view ChangeReportName = "OnTrackedImagesChanged";

} // namespace

// Life cycle.

ScannerSystem::ScannerSystem() : ScannerSystem(nullptr) { }

ScannerSystem::ScannerSystem(std::shared_ptr<TesseractNativeApi> ocrLibrary)
    : _tesseractDriver(TesseractDriver::Create(std::move(ocrLibrary)))
{
    // The recognizer shares ownership of the driver and does not refer to the scanner, so a job
    // that still holds the recognizer can finish after the scanner is gone.
    SetRecognizer([driver = _tesseractDriver](std::span<const std::uint8_t> gray, int width, int height, int pageSegMode,
                      std::optional<std::string>& text, float& meanConfidence) {
        return driver->RecognizeGray(gray, width, height, pageSegMode, text, meanConfidence);
    });
}

// Both handlers capture a bare this, so they must be detached before the object goes away.
ScannerSystem::~ScannerSystem()
{
    _trackedImagesSubscription.Unsubscribe();
    _cameraFrameSubscription.Unsubscribe();
}

// Only stores the reference; the change reports of a new manager are followed from the next
// EnableSystem().
void ScannerSystem::SetImageManager(std::shared_ptr<Platform::IARTrackedImageManager> imageManager)
{
    _imageManager = std::move(imageManager);
}

// Takes effect at the next Reset(), which builds the run-time library from it.
void ScannerSystem::SetSourceLibrary(std::shared_ptr<const Platform::ReferenceImageLibrary> library)
{
    _sourceLibrary = std::move(library);
}

void ScannerSystem::OnFirstFrame()
{
    Diag("First frame: starting the OCR setup. " + MemSnapshot(true));
    // The install may finish frames later, when the scanner is gone.
    std::weak_ptr<SceneObject> weak = weak_from_this();
    _tesseractDriver->Setup([weak] {
        if (const auto self = weak.lock()) {
            std::static_pointer_cast<ScannerSystem>(self)->OnTesseractSetupComplete();
        }
    });
    if (PreferHighResCpuImage) {
        StartRoutine(SelectCpuImageConfiguration());
    }
}

void ScannerSystem::OnTesseractSetupComplete()
{
    _tesseractReady = true;
    Diag("Tesseract setup complete. " + MemSnapshot(true));
}

void ScannerSystem::OnDestroyed()
{
    _previewTexture.reset();
    Diag("Destroyed. Final " + Counters());
}

void ScannerSystem::EnableSystem()
{
    // Serves only the warning: a repeated enable still goes through the whole restart below.
    const bool wasListening = _isListening;
    ++_enableCount;
    if (wasListening) {
        DiagWarn(std::string("EnableSystem() called while ALREADY listening -> ") + std::string(ChangeReportName)
            + " will be double-subscribed! " + Counters());
    }
    Diag(Platform::Format("EnableSystem() #{0} begin. {1} {2} {3}", _enableCount, ManagerState(), Counters(), MemSnapshot(true)));
    // While this is set, change reports are counted and logged but add no candidate and start no
    // scan.
    _plaqueResolved = false;
    // A routine left running would also keep OnTrackedImagesChanged() from starting a new one.
    if (_scanRoutine.IsRunning()) {
        _scanRoutine.Stop();
    }
    _scanRoutine = {};
    _candidates.clear();
    // Dropping the old subscription first keeps it to one, however often the system is enabled.
    _cameraFrameSubscription.Unsubscribe();
    if (_cameraManager) {
        _cameraFrameSubscription
            = _cameraManager->OnFrameReceived.Subscribe([this](const Platform::CameraFrameEventArgs& args) { OnCameraFrame(args); });
    }
    Reset();
    // The weights reflect the catalogue as it stands now; stories added later count only after
    // another enable.
    BuildTokenWeights();
    // Replaced after the token tables are built, so a scan started by the new subscription finds
    // them ready.
    _trackedImagesSubscription.Unsubscribe();
    if (_imageManager) {
        _trackedImagesSubscription = _imageManager->OnTrackedImagesChanged.Subscribe(
            [this](const Platform::TrackedImagesChangedEventArgs& report) { OnTrackedImagesChanged(report); });
    }
    _isListening = true;
    Diag(Platform::Format("EnableSystem() #{0} done - listening. OnPlaqueFound subscribers={1}", _enableCount, OnPlaqueFound.Count()));
}

void ScannerSystem::Reset()
{
    Diag("Reset() begin. " + ManagerState());
    if (!_imageManager) {
        DiagWarn("Reset(): no image tracking is set; nothing to restart.");
    } else {
        // The tracking is off while its library is exchanged and is switched on again on both
        // paths, with or without a source library.
        _imageManager->SetEnabled(false);
        if (_sourceLibrary) {
            _imageManager->SetReferenceLibrary(_imageManager->CreateRuntimeLibrary(*_sourceLibrary));
        } else {
            DiagWarn("Reset(): no source reference-image library is set; the tracking keeps its library.");
        }
        _imageManager->SetEnabled(true);
    }
    Diag("Reset() end. " + ManagerState());
}

// An unbalanced call only logs a warning; each step below can be repeated without effect.
// _plaqueResolved keeps its value until the next enable.
void ScannerSystem::DisableSystem()
{
    const bool wasListening = _isListening;
    ++_disableCount;
    if (!wasListening) {
        DiagWarn("DisableSystem() called while NOT listening (unbalanced Enable/Disable). " + Counters());
    }
    // Detached before the candidates are cleared, so that no later report can refill the list or
    // start a scan.
    _trackedImagesSubscription.Unsubscribe();
    _cameraFrameSubscription.Unsubscribe();
    if (_scanRoutine.IsRunning()) {
        _scanRoutine.Stop();
    }
    _scanRoutine = {};
    _candidates.clear();
    _isListening = false;
    Diag(Platform::Format("DisableSystem() #{0} done. {1} {2} {3}", _disableCount, ManagerState(), Counters(), MemSnapshot(true)));
}

void ScannerSystem::OnTrackedImagesChanged(const Platform::TrackedImagesChangedEventArgs& report)
{
    ++_changedEventCount;
    const std::size_t added = report.Added.size();
    const std::size_t updated = report.Updated.size();
    const std::size_t removed = report.Removed.size();
    // Reports that carry only updates are logged at every multiple of the interval: number 29
    // stays silent, number 30 is written.
    if (added > 0 || removed > 0 || _changedEventCount % UpdateLogInterval == 0) {
        Diag(std::string(ChangeReportName) + " "
            + Platform::Format("#{0}: added={1} updated={2} removed={3} resolved={4} listening={5} {6}", _changedEventCount, added,
                updated, removed, _plaqueResolved, _isListening, Counters()));
    }
    if (_plaqueResolved) {
        return;
    }
    // Added images are taken whatever their tracking state, whereas updated ones must be actively
    // tracked. The second loop lets in images that are already known to the tracking but absent
    // from the list, for example after an enable cleared it.
    for (const auto& image : report.Added) {
        if (!image) {
            continue;
        }
        Diag(Platform::Format("ADDED image='{0}' trackingState={1} size={2}", image->Reference.Name, image->TrackingState,
            image->Size.ToString()));
        AddCandidate(image, "added");
    }
    for (const auto& image : report.Updated) {
        if (image && image->TrackingState == Platform::TrackingState::Tracking) {
            AddCandidate(image, "updated");
        }
    }
    // While a scan runs, new candidates only join the list; no second routine is started.
    if (!_scanRoutine.IsRunning() && !_candidates.empty()) {
        std::string line = Platform::Format("[OCR] Scan started with {0} tracker candidate(s): ", _candidates.size());
        for (std::size_t i = 0; i < _candidates.size(); ++i) {
            if (i > 0) {
                line += ", ";
            }
            line += "'" + _candidates[i].Story->IdentifiableName + "' (" + _candidates[i].Source + ")";
        }
        Platform::Log::Info(line);
        // The first step runs in here and may already end the scan (and raise the event).
        Platform::RoutineHandle handle = StartRoutine(ScanRoutine());
        // The handle stays local until here because an event handler may disable or enable the
        // scanner during that first step, which resets _scanRoutine. A finished handle must not
        // overwrite what that call left.
        if (handle.IsRunning()) {
            _scanRoutine = handle;
        }
    }
}

// Images that cannot be used are skipped silently, so callers may pass the same image with every
// report.
void ScannerSystem::AddCandidate(const std::shared_ptr<Platform::TrackedImage>& image, std::string_view source)
{
    if (!image || !image->Exists()) {
        return;
    }
    // Compares the image object and not its name, so two tracked images with the same reference
    // name can both be candidates.
    if (std::any_of(_candidates.begin(), _candidates.end(), [&image](const Candidate& c) { return c.Image == image; })) {
        return;
    }
    const auto manager = StoryManager::Instance();
    std::shared_ptr<const Story> story;
    // Without a manager or a story of that name the image is ignored; every stored candidate
    // therefore comes from a successful lookup.
    if (!manager || !manager->Find(image->Reference.Name, story)) {
        return;
    }
    _candidates.push_back(Candidate { image, story, std::string(source) });
    Diag("candidate added: image='" + image->Reference.Name + "' story='" + story->IdentifiableName + "' source=" + std::string(source));
}


std::string ScannerSystem::MemSnapshot(bool includeTextureCount)
{
    std::string snapshot = Platform::Format("mem[rss={0:F1}MB heap={1:F1}MB gfx={2:F1}MB]",
        Mebibytes(Platform::MemoryStatistics::TotalAllocatedBytes()), Mebibytes(Platform::MemoryStatistics::HeapUsedBytes()),
        Mebibytes(Platform::MemoryStatistics::GraphicsDriverBytes()));
    if (includeTextureCount) {
        snapshot += Platform::Format(" tex2D={0}", Platform::MemoryStatistics::LoadedTextureCount());
    }
    return snapshot;
}

std::string ScannerSystem::Counters() const
{
    // Each piece numbers its placeholders from {0} again, so a new counter needs its argument in
    // the same Format call.
    return Platform::Format("counters[enable={0} disable={1} events={2} ", _enableCount, _disableCount, _changedEventCount)
        + Platform::Format("cpuAcq={0} cpuDisp={1} cpuFail={2} ", _cpuAcquired, _cpuDisposed, _cpuAcquireFailures)
        + Platform::Format("texCreated={0} texDestroyed={1} ocr={2} found={3}]", _texturesCreated, _texturesDestroyed, _ocrCalls,
            _plaqueFoundCount);
}

std::string ScannerSystem::ManagerState() const
{
    std::string state;
    if (!_imageManager) {
        state = "imageManager[none] ";
    } else {
        const Platform::IARTrackedImageManager& m = *_imageManager;
        const auto library = m.ReferenceLibrary();
        // A missing subsystem or library leaves its field blank, which sets it apart in the log
        // from a stopped subsystem or a library with 0 images.
        state = Platform::Format("imageManager[enabled={0} subsystemRunning={1} ", m.Enabled(),
                    m.HasSubsystem() ? Platform::Format("{0}", m.IsSubsystemRunning()) : std::string())
            + Platform::Format("libraryCount={0} trackables={1}] ", library ? Platform::Format("{0}", library->Count()) : std::string(),
                m.TrackableCount());
    }
    return state + Platform::Format("ARSession={0}", Platform::ARSession::State());
}

void ScannerSystem::Diag(std::string_view message)
{
    // The message is passed as an argument and not as part of the pattern, so braces in an image
    // or story name are not read as placeholders.
    Platform::Log::Info(Platform::Format("[Scanner][f{0}][t{1:F2}] {2}", Platform::Time::FrameCount(),
        Platform::Time::RealtimeSinceStartup(), message));
}

void ScannerSystem::DiagWarn(std::string_view message)
{
    Platform::Log::Warning(Platform::Format("[Scanner][f{0}][t{1:F2}] {2}", Platform::Time::FrameCount(),
        Platform::Time::RealtimeSinceStartup(), message));
}

} // namespace KelvarraAR
