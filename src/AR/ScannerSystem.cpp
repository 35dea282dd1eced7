#include "AR/ScannerSystem.h"

#include "AR/StoryManager.h"
#include "AR/UnicodeText.h"
#include "LevenshteinDistance.h"
#include "OCR/OcrPreprocess.h"
#include "OCR/PlaqueProjection.h"
#include "OCR/TesseractDriver.h"
#include "OcrStringMatcher.h"
#include "Platform/AR/ARCamera.h"
#include "Platform/AR/ARSession.h"
#include "Platform/AR/CameraFrameEventArgs.h"
#include "Platform/AR/CpuImage.h"
#include "Platform/AR/IARCameraManager.h"
#include "Platform/AR/IARTrackedImageManager.h"
#include "Platform/AR/ReferenceImageLibrary.h"
#include "Platform/AR/TrackedImage.h"
#include "Platform/AR/TrackedImagesChangedEventArgs.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/NextFrame.h"
#include "Platform/Core/Stopwatch.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/WorkerPool.h"
#include "Platform/Media/PngCodec.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Services/BuildFlags.h"
#include "Platform/Services/FileSystem.h"
#include "Platform/Services/Folders.h"
#include "Platform/Services/MemoryStatistics.h"
#include "Platform/Services/Screen.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <unordered_set>

namespace KelvarraAR {

using Platform::Vec2;
using Platform::Vec3;

namespace {

// A buffer is the scanner's to write again only once no job holds it.
bool IsUnshared(const std::shared_ptr<std::vector<std::uint8_t>>& buffer)
{
    if (!buffer || buffer.use_count() != 1) {
        return false;
    }
    // Pairs with the release of the job's last reference: its reads and writes come before ours.
    std::atomic_thread_fence(std::memory_order_acquire);
    return true;
}

// Truncation toward zero for pixel coordinates; NaN and huge values land far outside any image.
int TruncateToPixel(float value)
{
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

std::vector<std::shared_ptr<const Story>> CatalogueStories()
{
    const auto manager = StoryManager::Instance();
    return manager ? manager->Stories : std::vector<std::shared_ptr<const Story>>();
}

// Letters, decimal digits, spaces and parentheses survive; every other unit becomes a space; runs of
// spaces collapse to one and the ends are trimmed.
std::u16string CleanRecognisedText(std::u16string_view text)
{
    std::u16string cleaned;
    cleaned.reserve(text.size());
    bool pendingSpace = false;
    for (const char16_t unit : text) {
        const bool kept = UnicodeText::IsLetterOrDecimalDigit(unit) || unit == u'(' || unit == u')';
        if (!kept) {
            pendingSpace = true;
            continue;
        }
        if (pendingSpace && !cleaned.empty()) {
            cleaned.push_back(u' ');
        }
        pendingSpace = false;
        cleaned.push_back(unit);
    }
    return cleaned;
}

// None, empty or nothing but white space.
bool IsBlank(const std::optional<std::string>& text)
{
    if (!text) {
        return true;
    }
    const std::u16string units = UnicodeText::FromUtf8(*text);
    return std::all_of(units.begin(), units.end(), [](char16_t unit) { return u_isUWhiteSpace(unit); });
}

float Mebibytes(std::uint64_t bytes) { return static_cast<float>(bytes) / 1048576.0f; }

// How the summary and the double-subscription warning name the image tracking's change report.
constexpr std::string_view ChangeReportName = "OnTrackedImagesChanged";

} // namespace

// Life cycle.

ScannerSystem::ScannerSystem() : ScannerSystem(nullptr) { }

ScannerSystem::ScannerSystem(std::shared_ptr<TesseractNativeApi> ocrLibrary)
    : _tesseractDriver(TesseractDriver::Create(std::move(ocrLibrary)))
{
    SetRecognizer([driver = _tesseractDriver](std::span<const std::uint8_t> gray, int width, int height, int pageSegMode,
                      std::optional<std::string>& text, float& meanConfidence) {
        return driver->RecognizeGray(gray, width, height, pageSegMode, text, meanConfidence);
    });
}

ScannerSystem::~ScannerSystem()
{
    _trackedImagesSubscription.Unsubscribe();
    _cameraFrameSubscription.Unsubscribe();
}

void ScannerSystem::SetImageManager(std::shared_ptr<Platform::IARTrackedImageManager> imageManager)
{
    _imageManager = std::move(imageManager);
}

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
    const bool wasListening = _isListening;
    ++_enableCount;
    if (wasListening) {
        DiagWarn(std::string("EnableSystem() called while ALREADY listening -> ") + std::string(ChangeReportName)
            + " will be double-subscribed! " + Counters());
    }
    Diag(Platform::Format("EnableSystem() #{0} begin. {1} {2} {3}", _enableCount, ManagerState(), Counters(), MemSnapshot(true)));
    _plaqueResolved = false;
    if (_scanRoutine.IsRunning()) {
        _scanRoutine.Stop();
    }
    _scanRoutine = {};
    _candidates.clear();
    _cameraFrameSubscription.Unsubscribe();
    if (_cameraManager) {
        _cameraFrameSubscription
            = _cameraManager->OnFrameReceived.Subscribe([this](const Platform::CameraFrameEventArgs& args) { OnCameraFrame(args); });
    }
    Reset();
    BuildTokenWeights();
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

void ScannerSystem::DisableSystem()
{
    const bool wasListening = _isListening;
    ++_disableCount;
    if (!wasListening) {
        DiagWarn("DisableSystem() called while NOT listening (unbalanced Enable/Disable). " + Counters());
    }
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
    if (added > 0 || removed > 0 || _changedEventCount % UpdateLogInterval == 0) {
        Diag(std::string(ChangeReportName) + " "
            + Platform::Format("#{0}: added={1} updated={2} removed={3} resolved={4} listening={5} {6}", _changedEventCount, added,
                updated, removed, _plaqueResolved, _isListening, Counters()));
    }
    if (_plaqueResolved) {
        return;
    }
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
        if (handle.IsRunning()) {
            _scanRoutine = handle;
        }
    }
}

void ScannerSystem::AddCandidate(const std::shared_ptr<Platform::TrackedImage>& image, std::string_view source)
{
    if (!image || !image->Exists()) {
        return;
    }
    if (std::any_of(_candidates.begin(), _candidates.end(), [&image](const Candidate& c) { return c.Image == image; })) {
        return;
    }
    const auto manager = StoryManager::Instance();
    std::shared_ptr<const Story> story;
    if (!manager || !manager->Find(image->Reference.Name, story)) {
        return;
    }
    _candidates.push_back(Candidate { image, story, std::string(source) });
    Diag("candidate added: image='" + image->Reference.Name + "' story='" + story->IdentifiableName + "' source=" + std::string(source));
}

Platform::Routine ScannerSystem::NextFrame()
{
    co_await Platform::NextFrame {};
    UpdateCameraMotion();
}

bool ScannerSystem::IsOcrJobRunning() const { return _ocrTask.IsValid() && !_ocrTask.IsCompleted(); }

std::string ScannerSystem::GateReasonKey(std::string_view reason)
{
    std::string_view key = reason.substr(0, reason.find('('));
    key = key.substr(0, key.find('='));
    constexpr std::string_view blanks = " \t\r\n\f\v";
    const std::size_t first = key.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return std::string();
    }
    return std::string(key.substr(first, key.find_last_not_of(blanks) - first + 1));
}

Platform::Routine ScannerSystem::ScanRoutine()
{
    const double deadline = Platform::Time::RealtimeSinceStartup() + static_cast<double>(MaxScanSeconds);
    int ocrRuns = 0;
    std::size_t cursor = 0;
    std::unordered_map<const Story*, int> votes;
    std::unordered_map<const Story*, double> bestSeen;
    // In the order the keys first occurred.
    std::vector<std::pair<std::string, int>> gateCounts;
    std::shared_ptr<const Story> result;
    std::optional<std::string> reason;
    // Handed back to each capture, so that its buffers are reused once the worker let them go.
    std::optional<OcrJob> job;
    _hasPrevMotion = false;
    _lastGateReason.reset();

    while (!reason && ocrRuns < MaxOcrAttempts && Platform::Time::RealtimeSinceStartup() < deadline) {
        co_await NextFrame();

        // Capture pass.
        const std::size_t n = _candidates.size();
        if (n == 0) {
            break;
        }
        if (IsOcrJobRunning()) {
            continue;
        }
        std::optional<Candidate> captured;
        for (std::size_t i = 0; i < n; ++i) {
            const Candidate c = _candidates[(cursor + i) % n];
            std::optional<std::string> why;
            bool ok = false;
            if (c.Image && c.Image->Exists()) {
                ok = TryCaptureAttempt(c.Image, job, why);
            } else {
                why = "tracked image destroyed";
            }
            if (ok) {
                cursor = (cursor + i + 1) % n;
                captured = c;
                break;
            }
            const std::string failure = why.value_or(std::string());
            const std::string key = GateReasonKey(failure);
            const auto counted = std::find_if(gateCounts.begin(), gateCounts.end(), [&key](const auto& entry) { return entry.first == key; });
            if (counted == gateCounts.end()) {
                gateCounts.emplace_back(key, 1);
            } else {
                ++counted->second;
            }
            if (_lastGateReason != failure) {
                _lastGateReason = failure;
                Diag("scan gate ('" + c.Story->IdentifiableName + "'): " + failure);
            }
        }
        if (!captured) {
            continue;
        }
        job->Label = captured->Image->Reference.Name;
        ++ocrRuns;
        ++_ocrCalls;
        // The worker gets a job of its own: a stopped scan drops its frame while the job still runs.
        _ocrTask = Platform::WorkerPool::Run([running = *job] { return RunOcrJob(running); });
        const Platform::WorkerTask<OcrResult> task = _ocrTask;
        while (!task.IsCompleted()) {
            co_await NextFrame();
        }

        // Completed job.
        if (task.IsFaulted()) {
            Platform::Log::Error(Platform::Format("[Scanner] OCR job faulted: {0}", task.FailureMessage()));
            continue;
        }
        const OcrResult r = task.Result();
        Diag(Platform::Format("OCR #{0}: ok={1} conf={2:F0} warp={3}ms ocr={4}ms out={5}x{6} {7}", _ocrCalls, r.Ok, r.Confidence,
            r.WarpMs, r.OcrMs, job->OutW, job->OutH, MemSnapshot(false)));
        if (!OnRectifiedPreview.Empty()) {
            PublishPreview(*job);
        }
        if (SaveDebugImages && Platform::BuildFlags::IsDevelopment()) {
            WriteDebugImages(*job);
        }
        if (!r.Ok || IsBlank(r.Text)) {
            Platform::Log::Info(Platform::Format(
                "[OCR] attempt {0}: crop of '{1}' produced no text (ok={2}, conf={3:F0})", ocrRuns, job->Label, r.Ok, r.Confidence));
            continue;
        }
        std::u16string cleaned;
        const std::vector<StoryScore> scores = ScoreAllStories(*r.Text, cleaned);
        LogScores(ocrRuns, *job, r, cleaned, scores);
        if (r.Confidence >= 0.0f && r.Confidence < MinMeanConfidence) {
            Platform::Log::Info(Platform::Format(
                "[OCR] attempt {0}: mean confidence {1:F0} < {2}, discarded", ocrRuns, r.Confidence, MinMeanConfidence));
            continue;
        }
        if (cleaned.size() < static_cast<std::size_t>(std::max(0, MinimumOCRCharacterCount))) {
            Platform::Log::Info(Platform::Format(
                "[OCR] attempt {0}: only {1} characters (< {2}), discarded", ocrRuns, cleaned.size(), MinimumOCRCharacterCount));
            continue;
        }
        // The catalogue was emptied under the scan: nothing to vote for.
        if (scores.empty()) {
            continue;
        }

        // Evaluation.
        for (const StoryScore& s : scores) {
            const auto [entry, added] = bestSeen.try_emplace(s.Story.get(), s.Score);
            if (!added && s.Score > entry->second) {
                entry->second = s.Score;
            }
        }
        const StoryScore& top = scores.front();
        const double second = scores.size() > 1 ? scores[1].Score : 0.0;
        const double lead = top.Score - second;
        if (top.Score >= MinimumTextSimilarity && lead >= MinimumMarginToOverride) {
            const int v = ++votes[top.Story.get()];
            if (top.IsCandidate) {
                result = top.Story;
                reason = Platform::Format("OCR matched a tracker candidate (score {0:F1}, lead {1:F1}, attempt {2})", top.Score, lead, ocrRuns);
            } else if (v >= OverrideVotesRequired) {
                result = top.Story;
                reason = Platform::Format("OCR OVERRIDES the tracker (score {0:F1}, {1} votes, attempt {2})", top.Score, v, ocrRuns);
            }
        } else {
            Platform::Log::Info(Platform::Format("[OCR] attempt {0}: inconclusive (top {1:F1} needs >= {2}, lead {3:F1} needs >= {4})",
                ocrRuns, top.Score, MinimumTextSimilarity, lead, MinimumMarginToOverride));
        }
    }

    // End of the scan.
    if (!reason) {
        if (ocrRuns == 0) {
            std::string counts;
            for (const auto& [key, count] : gateCounts) {
                counts += (counts.empty() ? "" : ", ") + Platform::Format("{0} x{1}", key, count);
            }
            Platform::Log::Warning("[Scanner] OCR never ran; every attempt was rejected. Gate rejections: "
                + (counts.empty() ? std::string("none recorded") : counts) + ". Last: " + _lastGateReason.value_or("none"));
        }
        std::vector<Candidate> ordered = _candidates;
        const auto best = [&bestSeen](const Candidate& c) {
            const auto entry = bestSeen.find(c.Story.get());
            return entry == bestSeen.end() ? -1.0 : entry->second;
        };
        std::stable_sort(ordered.begin(), ordered.end(), [&best](const Candidate& a, const Candidate& b) { return best(a) > best(b); });
        if (!ordered.empty()) {
            result = ordered.front().Story;
        }
        reason = Platform::Format("no confident OCR after {0} run(s) (last gate: {1}); falling back to best tracker candidate", ocrRuns,
            _lastGateReason.value_or("none"));
    }
    // Before the event: its handler disables the scanner, which must find neither a routine to stop
    // nor candidates to clear.
    _scanRoutine = {};
    _candidates.clear();
    if (result) {
        Platform::Log::Info("[OCR] RESULT '" + result->IdentifiableName + "': " + *reason);
        InvokePlaqueFound(result, *reason);
    }
}

void ScannerSystem::InvokePlaqueFound(const std::shared_ptr<const Story>& story, std::string_view reason)
{
    _plaqueResolved = true;
    ++_plaqueFoundCount;
    Diag(Platform::Format("OnPlaqueFound #{0} -> '{1}' reason: {2}. subscribers={3} listening={4}", _plaqueFoundCount,
        story->IdentifiableName, reason, OnPlaqueFound.Count(), _isListening));
    if (!OnPlaqueFound.Empty()) {
        OnPlaqueFound.Raise(*this, StoryEventArgs(story));
    }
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
        state = Platform::Format("imageManager[enabled={0} subsystemRunning={1} ", m.Enabled(),
                    m.HasSubsystem() ? Platform::Format("{0}", m.IsSubsystemRunning()) : std::string())
            + Platform::Format("libraryCount={0} trackables={1}] ", library ? Platform::Format("{0}", library->Count()) : std::string(),
                m.TrackableCount());
    }
    return state + Platform::Format("ARSession={0}", Platform::ARSession::State());
}

std::vector<std::u16string> ScannerSystem::Tokenize(std::u16string_view text)
{
    std::vector<std::u16string> tokens;
    std::unordered_set<std::u16string> seen;
    const std::u16string lower = UnicodeText::ToLowerInvariant(text);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= lower.size(); ++i) {
        if (i < lower.size() && UnicodeText::IsLetterOrDecimalDigit(lower[i])) {
            continue;
        }
        if (i > start) {
            std::u16string token = lower.substr(start, i - start);
            if (seen.insert(token).second) {
                tokens.push_back(std::move(token));
            }
        }
        start = i + 1;
    }
    return tokens;
}

void ScannerSystem::BuildTokenWeights()
{
    const auto stories = CatalogueStories();
    // An empty entry is an authoring fault, not a story: it neither counts nor scores.
    const auto storyCount = std::count_if(stories.begin(), stories.end(), [](const auto& story) { return story != nullptr; });
    _tokenStoryCount = std::max<int>(1, static_cast<int>(storyCount));
    _tokenDocFreq.clear();
    _vocab.clear();
    for (const auto& story : stories) {
        if (!story) {
            continue;
        }
        for (std::u16string& token : Tokenize(UnicodeText::FromUtf8(story->IdentifiableName))) {
            auto [it, added] = _tokenDocFreq.try_emplace(token, 0);
            ++it->second;
            if (added) {
                _vocab.push_back(std::move(token));
            }
        }
    }
    std::vector<const std::u16string*> byFrequency;
    byFrequency.reserve(_vocab.size());
    for (const std::u16string& token : _vocab) {
        byFrequency.push_back(&token);
    }
    std::stable_sort(byFrequency.begin(), byFrequency.end(), [this](const std::u16string* a, const std::u16string* b) {
        return _tokenDocFreq.at(*a) < _tokenDocFreq.at(*b);
    });
    std::string line = "[OCR] Token weights (rarer = heavier): ";
    for (std::size_t i = 0; i < byFrequency.size(); ++i) {
        if (i > 0) {
            line += ", ";
        }
        line += Platform::Format("{0}={1:F2}", UnicodeText::ToUtf8(*byFrequency[i]), TokenWeight(*byFrequency[i]));
    }
    Platform::Log::Info(line);
}

double ScannerSystem::TokenWeight(const std::u16string& token) const
{
    const auto it = _tokenDocFreq.find(token);
    const int frequency = it == _tokenDocFreq.end() ? 0 : it->second;
    return std::log(static_cast<double>(_tokenStoryCount) / static_cast<double>(std::max(1, frequency))) + 1.0;
}

double ScannerSystem::TokenSimilarity(std::u16string_view a, std::u16string_view b) const
{
    if (a == b) {
        return 1.0;
    }
    // Short tokens match only exactly.
    if (std::min(a.size(), b.size()) < 4) {
        return 0.0;
    }
    const double threshold = static_cast<double>(TokenFuzzyThreshold);
    const double longest = static_cast<double>(std::max(a.size(), b.size()));
    // The distance is at least the length difference: skip it when even that bound falls short.
    const double difference = static_cast<double>(std::max(a.size(), b.size()) - std::min(a.size(), b.size()));
    if (1.0 - difference / longest < threshold) {
        return 0.0;
    }
    const double x = 1.0 - static_cast<double>(Algorithms::LevenshteinDistance::Calculate(a, b)) / longest;
    return x >= threshold ? x : 0.0;
}

std::vector<ScannerSystem::StoryScore> ScannerSystem::ScoreAllStories(std::string_view rawText, std::u16string& cleaned) const
{
    cleaned = CleanRecognisedText(UnicodeText::FromUtf8(rawText));
    const std::vector<std::u16string> ocrTokens = Tokenize(cleaned);

    // Each OCR token weighs as its most similar vocabulary word (the first of equals), if any.
    double ocrWeight = 0.0;
    for (const std::u16string& token : ocrTokens) {
        const std::u16string* best = nullptr;
        double bestSimilarity = 0.0;
        for (const std::u16string& word : _vocab) {
            const double similarity = TokenSimilarity(token, word);
            if (similarity > bestSimilarity) {
                bestSimilarity = similarity;
                best = &word;
            }
        }
        if (best) {
            ocrWeight += TokenWeight(*best);
        }
    }

    std::vector<StoryScore> scores;
    for (const auto& story : CatalogueStories()) {
        if (!story) {
            continue;
        }
        const std::u16string name = UnicodeText::FromUtf8(story->IdentifiableName);
        double storyWeight = 0.0;
        double matched = 0.0;
        for (const std::u16string& storyToken : Tokenize(name)) {
            const double weight = TokenWeight(storyToken);
            storyWeight += weight;
            double bestSimilarity = 0.0;
            for (const std::u16string& ocrToken : ocrTokens) {
                bestSimilarity = std::max(bestSimilarity, TokenSimilarity(storyToken, ocrToken));
            }
            matched += weight * bestSimilarity;
        }
        StoryScore score;
        score.Story = story;
        score.TokenF1 = ocrWeight + storyWeight > 0.0 ? 2.0 * matched / (ocrWeight + storyWeight) : 0.0;
        score.Whole = Kelvarra::StringComparer::GetScore(cleaned, name) / 100.0;
        score.Score = (0.8 * score.TokenF1 + 0.2 * score.Whole) * 100.0;
        score.IsCandidate = std::any_of(_candidates.begin(), _candidates.end(),
            [&story](const Candidate& candidate) { return candidate.Story == story; });
        scores.push_back(std::move(score));
    }
    std::stable_sort(scores.begin(), scores.end(), [](const StoryScore& a, const StoryScore& b) { return a.Score > b.Score; });
    return scores;
}

void ScannerSystem::LogScores(int attempt, const OcrJob& job, const OcrResult& r, std::u16string_view cleaned,
    const std::vector<StoryScore>& scores) const
{
    // Through UTF-16 and back, so that ill-formed OCR bytes reach the log as U+FFFD.
    std::string raw;
    for (const char c : UnicodeText::ToUtf8(UnicodeText::FromUtf8(r.Text.value_or(std::string())))) {
        if (c == '\r') {
            continue;
        }
        if (c == '\n') {
            raw += "\\n";
        } else {
            raw.push_back(c);
        }
    }
    std::string entry = Platform::Format("[OCR] attempt {0}: crop of '{1}', mean conf {2:F0}, {3}ms", attempt, job.Label,
        r.Confidence, r.OcrMs);
    entry += "\n";
    entry += "  raw     : '" + raw + "'\n";
    entry += "  cleaned : '" + UnicodeText::ToUtf8(cleaned) + "'\n";
    for (const StoryScore& score : scores) {
        entry += Platform::Format("  {0,6:F1}  {1}{2}   (tokens {3:F0}%, whole {4:F0}%)", score.Score,
            score.Story ? score.Story->IdentifiableName : std::string(), score.IsCandidate ? "   [tracker candidate]" : "",
            score.TokenF1 * 100.0, score.Whole * 100.0);
        entry += "\n";
    }
    Platform::Log::Info(entry);
}

// Capture and OCR job.

void ScannerSystem::SetCameraManager(std::shared_ptr<Platform::IARCameraManager> cameraManager)
{
    _cameraManager = std::move(cameraManager);
    _arCamera.reset();
}

void ScannerSystem::SetRecognizer(OcrRecognizer recognizer)
{
    _recognizer = recognizer ? std::make_shared<const OcrRecognizer>(std::move(recognizer)) : nullptr;
}

std::shared_ptr<Platform::ARCamera> ScannerSystem::ArCamera()
{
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
    job.reset();
    why.reset();
    const auto fail = [&why](std::string reason) {
        why = std::move(reason);
        return false;
    };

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
    if (intrinsics.Width < 1 || intrinsics.Height < 1) {
        return fail("intrinsics resolution invalid");
    }
    Vec2 size;
    std::string_view sizeSource;
    if (!PlaqueProjection::TryGetPlaqueSize(image->Reference.Size, image->Reference.SizeSpecified, image->Size, Vec2::Zero(),
            FallbackPlaqueSize, size, sizeSource)) {
        return fail("no plaque size available");
    }
    const float viewAngle = Vec3::Angle(image->Pose.Up(), camera->Pose.Position - image->Pose.Position);
    if (viewAngle > MaxViewAngleDeg) {
        return fail(Platform::Format("view angle {0:F0} > {1:F0}", viewAngle, MaxViewAngleDeg));
    }

    PlaqueProjection::GetWorldCorners(image->Pose.LocalToWorld(), size, Platform::Rect(0.0f, 0.0f, 1.0f, 1.0f), _worldCorners);
    const bool rowVector = DisplayMatrixConvention == KelvarraAR::DisplayMatrixConvention::Auto
        ? PlaqueProjection::DetectRowVector(_displayMatrix)
        : DisplayMatrixConvention == KelvarraAR::DisplayMatrixConvention::RowVector;
    bool projected = false;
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
    if (!PlaqueProjection::HasExpectedWinding(_quad)) {
        return fail("projected quad is mirrored or non-convex (try toggling FlipImageV / DisplayMatrixConvention)");
    }
    if (!PlaqueProjection::IsInside(_quad, intrinsics.Width, intrinsics.Height, EdgeMarginPx)) {
        return fail("quad not fully inside frame");
    }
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
    ++_cpuAcquired;
    // Released before the attempt returns, whatever happens from here on.
    struct ReleaseOnExit {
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
    const float sx = static_cast<float>(next.SrcW) / static_cast<float>(intrinsics.Width);
    const float sy = static_cast<float>(next.SrcH) / static_cast<float>(intrinsics.Height);
    for (std::size_t k = 0; k < 4; ++k) {
        next.Quad[k] = Vec2(_quad[k].x * sx, _quad[k].y * sy);
    }
    std::tie(next.OutW, next.OutH)
        = PlaqueProjection::ChooseOutputSize(next.Quad, size.x / size.y, MinOutputWidth, MaxOutputWidth, OutputScale, 1200);
    const std::size_t outputBytes = static_cast<std::size_t>(next.OutW) * static_cast<std::size_t>(next.OutH);
    if (!_rectBuffer || _rectBuffer->size() < outputBytes || !IsUnshared(_rectBuffer)) {
        _rectBuffer = std::make_shared<std::vector<std::uint8_t>>(std::max(outputBytes, _rectBuffer ? _rectBuffer->size() : 0));
    }
    next.Dst = _rectBuffer;
    next.Settings = OcrJobSettings { AssumeLightText, AutoInvertPolarity, UseAdaptiveThreshold, PageSegMode };
    next.Recognizer = _recognizer;

    Diag(Platform::Format("attempt captured: size={0} ({1}) viewAngle={2:F0} rowVector={3} widthPx={4:F0} out={5}x{6}",
        size.ToString(), sizeSource, viewAngle, rowVector, widthPx, next.OutW, next.OutH));
    job = std::move(next);
    return true;
}

ScannerSystem::OcrResult ScannerSystem::RunOcrJob(const OcrJob& job)
{
    OcrResult result;
    Platform::Stopwatch stopwatch = Platform::Stopwatch::StartNew();
    PlaqueProjection::Homography H;
    if (!PlaqueProjection::Homography::TrySquareToQuad(job.Quad[0], job.Quad[1], job.Quad[2], job.Quad[3], H)) {
        return result;
    }
    if (!job.Src || !job.Dst) {
        throw std::invalid_argument("the OCR job has no image buffers");
    }
    if (job.OutW < 1 || job.OutH < 1 || static_cast<long long>(job.OutW) * job.OutH > INT_MAX) {
        throw std::invalid_argument("the OCR job's output size is empty or too large");
    }
    std::vector<std::uint8_t>& dst = *job.Dst;
    PlaqueProjection::WarpGray(*job.Src, job.SrcW, job.SrcH, job.RowStride, job.PixelStride, H, dst, job.OutW, job.OutH);
    const int n = job.OutW * job.OutH;
    OcrPreprocess::StretchContrast(dst, n, 0.02f, 0.98f);
    if (job.Settings.AssumeLightText) {
        OcrPreprocess::Invert(dst, n);
    } else if (job.Settings.AutoInvertPolarity && OcrPreprocess::IsLightOnDark(dst, n)) {
        OcrPreprocess::Invert(dst, n);
    }
    if (job.Settings.UseAdaptiveThreshold) {
        OcrPreprocess::AdaptiveThreshold(dst, job.OutW, job.OutH, std::max(15, job.OutH / 6), 0.15f);
    }
    result.WarpMs = stopwatch.ElapsedMilliseconds();
    stopwatch.Restart();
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
    if (_hasPrevMotion) {
        const float dt = t - _prevMotionTime;
        if (dt > 0.0001f) {
            _cameraSpeed = Vec3::Distance(p, _prevCamPos) / dt;
            const float d = std::min(std::fabs(Platform::Quat::Dot(q, _prevCamRot)), 1.0f);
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
    if (args.DisplayMatrix) {
        _displayMatrix = *args.DisplayMatrix;
        _hasDisplayMatrix = true;
    }
}

Platform::Routine ScannerSystem::SelectCpuImageConfiguration()
{
    const double deadline = Platform::Time::RealtimeSinceStartup() + 10.0;
    const auto running = [this] { return _cameraManager && _cameraManager->HasSubsystem() && _cameraManager->IsSubsystemRunning(); };
    while (!running() && Platform::Time::RealtimeSinceStartup() < deadline) {
        co_await Platform::NextFrame {};
    }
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
    if (r.width <= 0.01f || r.height <= 0.01f) {
        r = Platform::Rect(0.0f, 0.0f, 1.0f, 1.0f);
    }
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
        if (unit == u'\n') {
            out += u"\\n";
        } else if (unit != u'\r') {
            out.push_back(unit);
        }
    }
    const std::size_t limit = static_cast<std::size_t>(std::max(0, max));
    if (out.size() > limit) {
        out.resize(limit);
        out += u"...";
    }
    return UnicodeText::ToUtf8(out);
}

void ScannerSystem::Diag(std::string_view message)
{
    Platform::Log::Info(Platform::Format("[Scanner][f{0}][t{1:F2}] {2}", Platform::Time::FrameCount(),
        Platform::Time::RealtimeSinceStartup(), message));
}

void ScannerSystem::DiagWarn(std::string_view message)
{
    Platform::Log::Warning(Platform::Format("[Scanner][f{0}][t{1:F2}] {2}", Platform::Time::FrameCount(),
        Platform::Time::RealtimeSinceStartup(), message));
}

// Debug output.

void ScannerSystem::LogGeometry(const Platform::TrackedImage& image, const Platform::ARCamera& camera,
    const Platform::CameraIntrinsics& intrinsics, Vec2 size, std::string_view sizeSource, bool rowVector) const
{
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
    dump += Platform::Format("  half-FOV tan: intrinsics=({0:F3},{1:F3}) camera projection=({2:F3},{3:F3})\n",
        static_cast<float>(intrinsics.Width) * 0.5f / intrinsics.FocalLength.x,
        static_cast<float>(intrinsics.Height) * 0.5f / intrinsics.FocalLength.y, 1.0f / projection.m00, 1.0f / projection.m11);
    dump += Platform::Format("  displayMatrix r0=({0:F3},{1:F3},{2:F3}) r1=({3:F3},{4:F3},{5:F3}) r2=({6:F3},{7:F3},{8:F3}) "
                             "convention={9}-vector flipV={10}\n",
        m.m00, m.m01, m.m02, m.m10, m.m11, m.m12, m.m20, m.m21, m.m22, rowVector ? "row" : "column", FlipImageV);
    dump += Platform::Format("  projection used: {0}; pinhole axes: screenRight->{1} screenUp->{2}\n", ProjectionPath,
        mapping.screenRight.ToString(), mapping.screenUp.ToString());
    constexpr const char* cornerNames[] = { "TL", "TR", "BR", "BL" };
    for (std::size_t k = 0; k < 4; ++k) {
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
    for (const char16_t unit : UnicodeText::FromUtf8(label.value_or("plaque"))) {
        if (IsWordUnit(unit) || unit == u'-') {
            safe.push_back(unit);
            inRun = false;
        } else if (!inRun) {
            safe.push_back(u'_');
            inRun = true;
        }
    }
    if (safe.size() > MaxDebugLabelUnits) {
        safe.resize(MaxDebugLabelUnits);
    }
    return Platform::Format("{0:HHmmss}_{1:D3}_{2}", time, ocrCalls, UnicodeText::ToUtf8(safe));
}

void ScannerSystem::WriteDebugImages(const OcrJob& job)
{
    try {
        if (!job.Src || !job.Dst) {
            throw std::invalid_argument("the OCR job has no image buffers");
        }
        const std::filesystem::path folder = Platform::Folders::PersistentDataPath() / "ocr_debug";
        Platform::FileSystem::CreateDirectory(folder);
        const std::string stem = DebugFileStem(Platform::LocalTime::Now(), _ocrCalls, job.Label);
        const std::filesystem::path rectifiedPath = folder / (stem + "_rectified.png");
        const std::filesystem::path framePath = folder / (stem + "_frame.png");
        Platform::FileSystem::WriteAllBytes(rectifiedPath, EncodeGrayPng(*job.Dst, job.OutW, job.OutH, job.OutW, 1, 1, std::nullopt));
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
    const int outW = w / down;
    const int outH = h / down;
    if (outW > 0 && outH > 0) {
        const long long last = static_cast<long long>((outH - 1) * down) * rowStride + static_cast<long long>((outW - 1) * down) * pixelStride;
        if (last >= static_cast<long long>(gray.size())) {
            throw std::invalid_argument("EncodeGrayPng: the plane is shorter than its size and strides");
        }
    }
    const std::shared_ptr<Platform::Texture2D> texture = Platform::Texture2D::Create(outW, outH, Platform::TextureFormat::RGB24);
    const std::span<std::uint8_t> rgb = texture->Pixels();
    std::size_t o = 0;
    for (int y = 0; y < outH; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(down) * static_cast<std::size_t>(rowStride);
        for (int x = 0; x < outW; ++x) {
            const std::uint8_t v = gray[row + static_cast<std::size_t>(x) * static_cast<std::size_t>(down) * static_cast<std::size_t>(pixelStride)];
            rgb[o++] = v;
            rgb[o++] = v;
            rgb[o++] = v;
        }
    }
    if (quad) {
        const float scale = static_cast<float>(down);
        for (std::size_t k = 0; k < 4; ++k) {
            DrawLine(rgb, outW, outH, (*quad)[k] / scale, (*quad)[(k + 1) % 4] / scale, 255, 0, 0);
        }
        DrawSquare(rgb, outW, outH, (*quad)[0] / scale, 0, 255, 0);
        DrawSquare(rgb, outW, outH, (*quad)[1] / scale, 255, 255, 0);
    }
    std::vector<std::uint8_t> png = Platform::PngCodec::Encode(rgb, outW, outH, 3);
    if (png.empty()) {
        throw std::runtime_error(Platform::Format("EncodeGrayPng: PNG encoding of a {0}x{1} image failed", outW, outH));
    }
    return png;
}

void ScannerSystem::PutPixel(std::span<std::uint8_t> rgb, int w, int h, int x, int yTop, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    if (x < 0 || x >= w || yTop < 0 || yTop >= h) {
        return;
    }
    const std::size_t i = (static_cast<std::size_t>(yTop) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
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
    int n = TruncateToPixel(std::max(std::fabs(d.x), std::fabs(d.y)));
    if (n < 2) {
        n = 1;
    }
    for (int i = 0; i <= n; ++i) {
        const float t = std::clamp(static_cast<float>(i) / static_cast<float>(n), 0.0f, 1.0f);
        const int x = TruncateToPixel(a.x + d.x * t);
        const int y = TruncateToPixel(a.y + d.y * t);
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
    for (int i = -5; i <= 5; ++i) {
        for (int j = -5; j <= 5; ++j) {
            PutPixel(rgb, w, h, X + i, Y + j, r, g, b);
        }
    }
}

void ScannerSystem::PublishPreview(const OcrJob& job)
{
    const std::size_t count = static_cast<std::size_t>(std::max(0, job.OutW)) * static_cast<std::size_t>(std::max(0, job.OutH));
    if (!job.Dst || job.OutW < 1 || job.OutH < 1 || job.Dst->size() < count) {
        throw std::invalid_argument("PublishPreview: the job has no output image of its size");
    }
    if (!_previewTexture || _previewTexture->Width() != job.OutW || _previewTexture->Height() != job.OutH) {
        _previewTexture = Platform::Texture2D::Create(job.OutW, job.OutH, Platform::TextureFormat::R8);
    }
    std::copy_n(job.Dst->begin(), count, _previewTexture->Pixels().begin());
    OnRectifiedPreview.Raise(_previewTexture);
}

} // namespace KelvarraAR
