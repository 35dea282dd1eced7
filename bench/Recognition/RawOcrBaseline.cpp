/*
 * Reads a whole camera frame with a fresh OCR engine and names a story only if the text passes the
 * scanner's limits. The frame's first plane is packed into a grey buffer, recognised, and the text
 * is scored against all stories. Setup failures fill Error; a discarded or undecided reading
 * leaves both Error and Story empty.
 */
#include "RawOcrBaseline.h"

#include "../../tests/AR/ScannerSystemTestAccess.h"
#include "AR/ScannerSystem.h"
#include "OCR/TesseractWrapper.h"
#include "Platform/AR/CameraImageBuffer.h"
#include "Platform/Services/Folders.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

RawOcrBaseline::Reading RawOcrBaseline::Read(const Platform::CameraImageBuffer& frame, const KelvarraAR::ScannerSystem& scanner)
{
    Reading reading;
    if (frame.Planes.empty() || frame.Width < 1 || frame.Height < 1) {
        reading.Error = "no frame for the baseline";
        return reading;
    }
    TesseractWrapper engine;
    if (!engine.Init("eng", Platform::Folders::PersistentDataPath().string() + "/tessdata/")) {
        reading.Error = "baseline OCR: " + engine.GetErrorMessage().value_or("no engine");
        return reading;
    }
    // The library takes rows of exactly the width.
    const auto& plane = frame.Planes[0];
    std::vector<std::uint8_t> gray(static_cast<std::size_t>(frame.Width) * static_cast<std::size_t>(frame.Height));
    for (int y = 0; y < frame.Height; ++y) {
        for (int x = 0; x < frame.Width; ++x) {
            // Steps by the plane's strides, which may exceed the width: with a row stride of 1344,
            // pixel (2, 1) at pixel stride 1 is byte 1346.
            gray[static_cast<std::size_t>(y * frame.Width + x)]
                = plane.Data[static_cast<std::size_t>(y) * static_cast<std::size_t>(plane.RowStride) + static_cast<std::size_t>(x * plane.PixelStride)];
        }
    }
    std::optional<std::string> text;
    float confidence = -1.0f;
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = engine.RecognizeGray(gray, frame.Width, frame.Height, static_cast<int>(KelvarraAR::ScannerSystem::OcrPageSegMode::Auto), text, confidence);
    // Covers recognition alone, without Init or the packing, cut to whole milliseconds.
    reading.OcrMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count());
    if (!ok || !text) {
        return reading;
    }
    std::u16string cleaned;
    const auto scores = KelvarraAR::ScannerSystemTestAccess::ScoreAllStories(scanner, *text, cleaned);
    // A negative confidence means none was given and does not discard the text.
    if ((confidence >= 0.0f && confidence < scanner.MinMeanConfidence) || static_cast<int>(cleaned.size()) < scanner.MinimumOCRCharacterCount
        || scores.empty()) {
        return reading;
    }
    // Takes the first two scores as best and runner-up. Scores of 0.62 and 0.55 lead by 0.07; a
    // single story leads by its whole score.
    const double lead = scores[0].Score - (scores.size() > 1 ? scores[1].Score : 0.0);
    if (scores[0].Score >= scanner.MinimumTextSimilarity && lead >= scanner.MinimumMarginToOverride) {
        reading.Story = scores[0].Story->IdentifiableName;
    }
    return reading;
}
