/*
 * Opens the scanner's private functions and fields to tests through static forwarders that hold no
 * state of their own. Functions are passed straight on, so a test exercises the real code. Fields
 * come back as values, as const references for looking, or as plain references where a test may
 * also set the state. The references point into the scanner and must not outlive it.
 */
#pragma once

#include "AR/ScannerSystem.h"
#include "Platform/Core/Format.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace KelvarraAR {

// The scanner's private members, for tests.
class ScannerSystemTestAccess {
public:
    using StoryScore = ScannerSystem::StoryScore;

    static std::vector<std::u16string> Tokenize(std::u16string_view text) { return ScannerSystem::Tokenize(text); }
    // Scores rest on these weights, so a test that scores without enabling the scanner calls this
    // first.
    static void BuildTokenWeights(ScannerSystem& scanner) { scanner.BuildTokenWeights(); }
    static double TokenWeight(const ScannerSystem& scanner, const std::u16string& token) { return scanner.TokenWeight(token); }
    static double TokenSimilarity(const ScannerSystem& scanner, std::u16string_view a, std::u16string_view b)
    {
        return scanner.TokenSimilarity(a, b);
    }
    // Has two results: the scores are returned, and the cleaned form of rawText is written to the
    // caller's string.
    static std::vector<StoryScore> ScoreAllStories(const ScannerSystem& scanner, std::string_view rawText, std::u16string& cleaned)
    {
        return scanner.ScoreAllStories(rawText, cleaned);
    }
    // Takes the parts of one attempt as arguments, so the log output can be checked without
    // running a scan.
    static void LogScores(const ScannerSystem& scanner, int attempt, const ScannerSystem::OcrJob& job,
        const ScannerSystem::OcrResult& r, std::u16string_view cleaned, const std::vector<StoryScore>& scores)
    {
        scanner.LogScores(attempt, job, r, cleaned, scores);
    }

    // The live list, not a copy: changes reach the scanner, and iterators into it fail once the
    // scanner alters it.
    static std::vector<ScannerSystem::Candidate>& Candidates(ScannerSystem& scanner) { return scanner._candidates; }
    static const std::unordered_map<std::u16string, int>& TokenDocFreq(const ScannerSystem& scanner) { return scanner._tokenDocFreq; }
    static const std::vector<std::u16string>& Vocab(const ScannerSystem& scanner) { return scanner._vocab; }
    static int TokenStoryCount(const ScannerSystem& scanner) { return scanner._tokenStoryCount; }

    // Capture state.
    static bool& TesseractReady(ScannerSystem& scanner) { return scanner._tesseractReady; }
    static bool HasDisplayMatrix(const ScannerSystem& scanner) { return scanner._hasDisplayMatrix; }
    static const Platform::Mat4& DisplayMatrix(const ScannerSystem& scanner) { return scanner._displayMatrix; }
    // Writable like the two below, so a test can set camera motion directly instead of producing
    // it through frames.
    static float& CameraSpeed(ScannerSystem& scanner) { return scanner._cameraSpeed; }
    static float& CameraAngularSpeed(ScannerSystem& scanner) { return scanner._cameraAngularSpeed; }
    static bool& HasPrevMotion(ScannerSystem& scanner) { return scanner._hasPrevMotion; }
    static const std::array<Platform::Vec2, 4>& ProjectedQuad(const ScannerSystem& scanner) { return scanner._quad; }
    // Returning the pointer by reference adds no owner, so looking at the buffer leaves its use
    // count unchanged.
    static const std::shared_ptr<std::vector<std::uint8_t>>& YBuffer(const ScannerSystem& scanner) { return scanner._yBuffer; }
    static const std::shared_ptr<std::vector<std::uint8_t>>& RectBuffer(const ScannerSystem& scanner) { return scanner._rectBuffer; }
    static int CpuAcquired(const ScannerSystem& scanner) { return scanner._cpuAcquired; }
    static int CpuDisposed(const ScannerSystem& scanner) { return scanner._cpuDisposed; }
    static int& OcrCalls(ScannerSystem& scanner) { return scanner._ocrCalls; }
    static const std::shared_ptr<Platform::Texture2D>& PreviewTexture(const ScannerSystem& scanner) { return scanner._previewTexture; }
    // Life cycle.
    static bool IsListening(const ScannerSystem& scanner) { return scanner._isListening; }
    static bool PlaqueResolved(const ScannerSystem& scanner) { return scanner._plaqueResolved; }
    // Asks the routine itself, whereas IsListening reads a flag; a scanner can be listening with
    // no scan running.
    static bool IsScanning(const ScannerSystem& scanner) { return scanner._scanRoutine.IsRunning(); }
    static bool IsOcrJobRunning(const ScannerSystem& scanner) { return scanner.IsOcrJobRunning(); }
    static const std::optional<std::string>& LastGateReason(const ScannerSystem& scanner) { return scanner._lastGateReason; }
    // Needs no scanner, so the shortening of reasons can be tested on plain strings.
    static std::string GateReasonKey(std::string_view reason) { return ScannerSystem::GateReasonKey(reason); }
    static std::string MemSnapshot(bool includeTextureCount) { return ScannerSystem::MemSnapshot(includeTextureCount); }
    static std::string Counters(const ScannerSystem& scanner) { return scanner.Counters(); }
    static std::string ManagerState(const ScannerSystem& scanner) { return scanner.ManagerState(); }

    // Time and call count are arguments, so a test can fix both and expect an exact name.
    static std::string DebugFileStem(const Platform::LocalTime& time, int ocrCalls, const std::optional<std::string>& label)
    {
        return ScannerSystem::DebugFileStem(time, ocrCalls, label);
    }
};

} // namespace KelvarraAR
