// The scan routine: capture passes, the OCR job's wait, the votes and the result.
#include "AR/ScannerSystem.h"

#include "AR/UnicodeText.h"
#include "Platform/AR/TrackedImage.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/NextFrame.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/WorkerPool.h"
#include "Platform/Services/BuildFlags.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace KelvarraAR {

namespace {

// None, empty or nothing but white space.
bool IsBlank(const std::optional<std::string>& text)
{
    if (!text) {
        return true;
    }
    const std::u16string units = UnicodeText::FromUtf8(*text);
    // For an empty string all_of is true, so it counts as blank without a test of its own.
    return std::all_of(units.begin(), units.end(), [](char16_t unit) { return u_isUWhiteSpace(unit); });
}

} // namespace

Platform::Routine ScannerSystem::NextFrame()
{
    co_await Platform::NextFrame {};
    // Sampled after each resume, also while an OCR job is awaited, so the speed measured at the
    // next capture spans a single frame and not the whole wait.
    UpdateCameraMotion();
}

// The validity test covers the time before the first job, when there is no task to ask.
bool ScannerSystem::IsOcrJobRunning() const { return _ocrTask.IsValid() && !_ocrTask.IsCompleted(); }

std::string ScannerSystem::GateReasonKey(std::string_view reason)
{
    // Cuts off the measured values so that like rejections count together: "camera moving
    // (speed=0.31m/s ang=12deg/s)" becomes "camera moving" and "trackingState=Limited" becomes
    // "trackingState".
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
    // Both maps use the story's address purely as an identity; the keys are not dereferenced.
    std::unordered_map<const Story*, int> votes;
    std::unordered_map<const Story*, double> bestSeen;
    // In the order the keys first occurred.
    std::vector<std::pair<std::string, int>> gateCounts;
    std::shared_ptr<const Story> result;
    std::optional<std::string> reason;
    // Handed back to each capture, so that its buffers are reused once the worker let them go.
    std::optional<OcrJob> job;
    // A pose left from an earlier scan would otherwise be compared with the first one of this
    // scan.
    _hasPrevMotion = false;
    _lastGateReason.reset();

    // The deadline is tested between passes, so a job already started is awaited even beyond it.
    while (!reason && ocrRuns < MaxOcrAttempts && Platform::Time::RealtimeSinceStartup() < deadline) {
        co_await NextFrame();

        // Capture pass.
        const std::size_t n = _candidates.size();
        // The list is read anew after each wait, as it can change while the routine is suspended.
        // When it is empty the scan goes straight to its end.
        if (n == 0) {
            break;
        }
        // A job left over from a stopped scan may still be at work; waiting for it keeps to one
        // job at a time.
        if (IsOcrJobRunning()) {
            continue;
        }
        std::optional<Candidate> captured;
        for (std::size_t i = 0; i < n; ++i) {
            // Candidates take turns from the cursor: with cursor 2 and three candidates the order
            // is 2, 0, 1. The copy stays valid if the list changes during the OCR wait.
            const Candidate c = _candidates[(cursor + i) % n];
            std::optional<std::string> why;
            bool ok = false;
            if (c.Image && c.Image->Exists()) {
                ok = TryCaptureAttempt(c.Image, job, why);
            } else {
                why = "tracked image destroyed";
            }
            if (ok) {
                // The next pass starts behind the captured candidate, so one that captures easily
                // does not starve the others.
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
            // Logged when the text differs from the last one, which keeps a steady rejection from
            // filling the log frame after frame.
            if (_lastGateReason != failure) {
                _lastGateReason = failure;
                Diag("scan gate ('" + c.Story->IdentifiableName + "'): " + failure);
            }
        }
        if (!captured) {
            continue;
        }
        job->Label = captured->Image->Reference.Name;
        // Counted at the start, so a job that faults or finds no text uses up an attempt too.
        // ocrRuns belongs to this scan, while _ocrCalls runs on across scans and numbers the debug
        // files.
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
        // The preview and the debug images come before the text is judged, so discarded attempts
        // can be inspected too. Both read the job's buffers, which the completed worker no longer
        // writes.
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
        // The evaluation below takes the first score as the best and the second as the runner-up,
        // so the list must come sorted from best to worst.
        const std::vector<StoryScore> scores = ScoreAllStories(*r.Text, cleaned);
        LogScores(ocrRuns, *job, r, cleaned, scores);
        // A negative confidence passes this test; it is not taken as a low one.
        if (r.Confidence >= 0.0f && r.Confidence < MinMeanConfidence) {
            Platform::Log::Info(Platform::Format(
                "[OCR] attempt {0}: mean confidence {1:F0} < {2}, discarded", ocrRuns, r.Confidence, MinMeanConfidence));
            continue;
        }
        // The length is in UTF-16 units of the cleaned text. A negative setting counts as 0; the
        // cast would otherwise make it an enormous minimum.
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
            // Keeps each story's best score across attempts, inconclusive ones included, for the
            // fallback at the end.
            const auto [entry, added] = bestSeen.try_emplace(s.Story.get(), s.Score);
            if (!added && s.Score > entry->second) {
                entry->second = s.Score;
            }
        }
        const StoryScore& top = scores.front();
        // With a single story there is no runner-up, so its lead equals its score.
        const double second = scores.size() > 1 ? scores[1].Score : 0.0;
        const double lead = top.Score - second;
        // The score and the lead must both suffice. With minimums of 60 and 10, scores of 82 and
        // 70 pass with a lead of 12, while 82 and 75 fail with a lead of 7.
        if (top.Score >= MinimumTextSimilarity && lead >= MinimumMarginToOverride) {
            const int v = ++votes[top.Story.get()];
            // A story the tracker also proposed wins at its first vote. Another one must collect
            // OverrideVotesRequired votes, which need not come from consecutive attempts. Setting
            // the reason ends the loop.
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
        // Candidates without a score rank at -1, below a score of 0. The stable sort keeps the
        // list order among equals, so when no text was scored the first candidate wins.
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
    // Without a result, as when no candidates were left, the scan ends without raising the event.
    if (result) {
        Platform::Log::Info("[OCR] RESULT '" + result->IdentifiableName + "': " + *reason);
        InvokePlaqueFound(result, *reason);
    }
}

void ScannerSystem::InvokePlaqueFound(const std::shared_ptr<const Story>& story, std::string_view reason)
{
    // Set before the event is raised, so that its handlers already find the plaque marked as
    // resolved.
    _plaqueResolved = true;
    ++_plaqueFoundCount;
    Diag(Platform::Format("OnPlaqueFound #{0} -> '{1}' reason: {2}. subscribers={3} listening={4}", _plaqueFoundCount,
        story->IdentifiableName, reason, OnPlaqueFound.Count(), _isListening));
    if (!OnPlaqueFound.Empty()) {
        OnPlaqueFound.Raise(*this, StoryEventArgs(story));
    }
}

} // namespace KelvarraAR
