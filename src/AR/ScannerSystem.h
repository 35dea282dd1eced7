#pragma once

#include "AR/Story.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform {
class TrackedImage;
}

namespace KelvarraAR {

// Recognises a plaque: tracker candidates, capture, the OCR job, and the scoring of the recognised
// text against every story of the catalogue.
class ScannerSystem {
public:
    // Handed to the OCR library unchanged as its page segmentation mode.
    enum class OcrPageSegMode : std::int32_t {
        Auto = 3,
        SingleBlock = 6,
        SparseText = 11,
    };

    // One capture handed to the worker. It owns its buffers until it has completed.
    class OcrJob {
    public:
        // The copied luma plane (the scanner's reused buffer).
        std::shared_ptr<std::vector<std::uint8_t>> Src;
        int SrcW { 0 };
        int SrcH { 0 };
        int RowStride { 0 };
        int PixelStride { 0 };
        // The plaque's corners TL, TR, BR, BL as (x, y) in CPU-image pixels.
        std::array<std::array<float, 2>, 4> Quad {};
        // The upright grey image, at least OutW x OutH bytes (the scanner's reused buffer).
        std::shared_ptr<std::vector<std::uint8_t>> Dst;
        int OutW { 0 };
        int OutH { 0 };
        // The tracked image's reference name, set by the scan routine after the capture.
        std::optional<std::string> Label;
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

    // Settings (the scene may override them).

    // The lowest edit-distance ratio at which two different tokens still count as similar.
    float TokenFuzzyThreshold { 0.7f };

private:
    friend class ScannerSystemTestAccess;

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

    std::vector<Candidate> _candidates;

    // Token tables, rebuilt by BuildTokenWeights.
    std::unordered_map<std::u16string, int> _tokenDocFreq;
    // The tokens of _tokenDocFreq in the order they were first met.
    std::vector<std::u16string> _vocab;
    // N, the number of stories when the tables were built, at least 1.
    int _tokenStoryCount { 1 };
};

} // namespace KelvarraAR
